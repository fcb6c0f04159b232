/*
 * Keeps one set of hooks for the whole process, created at first use.
 */
#include "hosts/runner/HostHooks.h"

HostHooks& HostHooks::shared() {
    static HostHooks hooks;
    return hooks;
}
