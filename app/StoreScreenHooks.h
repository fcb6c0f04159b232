#pragma once
// The screens a store event reaches, installed into the store's event handler by the application: the
// run's HUD confirms a bought revive, the hub refreshes for a bought item, and the open purchase dialog
// closes.

#include "platform/StoreEventHandler.h"

StoreEventHandler::ScreenHooks storeScreenHooks();
