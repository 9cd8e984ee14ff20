/*
 * Hands out one shared SilentDialogs, built on the first call and kept until the program ends.
 */
#include "ports/dialogport.h"

DialogPort& DialogPort::nullImpl() {
    static SilentDialogs impl;
    return impl;
}
