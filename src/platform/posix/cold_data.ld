/* The storage that NEWTON_COLD_DATA marks (cold_data.h), after all other zero-filled
   variables. Statements of a script with INSERT are matched before the default script's,
   so .bss does not take these sections in; no segment is added. */
SECTIONS
{
  .bss.cold : { *(.bss.cold) }
}
INSERT AFTER .bss;
