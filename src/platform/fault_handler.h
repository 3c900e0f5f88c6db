// The handler of processor faults. From installation until removal, every fault of the
// thread is classified as a failure::FaultKind, mapped by failure::MapFault (the pending
// floating-point faults cleared where the mapping says so), and the thread is diverted to
// failure::RaiseRunTimeError with the fault's location and the interrupted routine's frame.
// The handler itself writes nothing; the report is written afterwards, in ordinary context.
#pragma once

namespace platform {

void InstallFaultHandler();
void RemoveFaultHandler();

}  // namespace platform
