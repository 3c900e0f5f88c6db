/*
 * Defines the shared console result, 0 at start so output can proceed.
 */
#include "failure/console_result.h"

std::uint16_t PendingConsoleResult = 0;
