// Script commands for the cash-out feature (bingo --script):
//   cashout-gears           prints one line per configured gear,
//                           "cashout gear ID state=S ranking=R minutes=M condition=C/N",
//                           and "cashout spins=N account=yes|no" (the account details themselves
//                           are never printed)
//   cashout-open            opens the cash-out view as the main view's button does
// Depends on the engine's automation registry, MoxWithdrawModel and MoxSDKHelper.
#pragma once

namespace Mox::SDK {

// Registers the commands above; safe to call more than once.
void RegisterWithdrawAutomation();

}  // namespace Mox::SDK
