/*
 * Hands out one silent host, created on the first call.
 */
#include "ports/commandhost.h"

CommandHost& CommandHost::nullImpl() {
    static SilentCommandHost host;
    return host;
}
