// Folder defaults of the sequence options.
#include "config/SequenceTypes.h"

#include "platform/Folders.h"
#include "platform/ProgramFolders.h"

namespace korvane::config {

// An empty instance_folder means the running program's data folder, looked up again on every call
// instead of being stored.
std::filesystem::path SequenceOptions::InstanceFolder() const {
  return instance_folder.empty() ? platform::ProgramFolders::Running().DataFolder() : instance_folder;
}

// The same rule applies here: an empty app_data_folder means the platform's application data path.
std::filesystem::path SequenceOptions::AppDataFolder() const {
  return app_data_folder.empty() ? platform::AppDataFolderPath() : app_data_folder;
}

}  // namespace korvane::config
