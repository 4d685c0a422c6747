#pragma once
// The phone services every scene shares: the persistent store and the data
// folder. The app creates them at start-up and installs them here; until then
// (and in unit tests that install nothing) an in-memory store and an invalid
// data folder stand in, so game code never meets a missing service.
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"

namespace vl {

PreferenceStore& preferences();
DataFolder& dataFolder();

// The app owns the services; these only point at them (nullptr: stand-ins).
void installPreferences(PreferenceStore* store);
void installDataFolder(DataFolder* folder);

}  // namespace vl
