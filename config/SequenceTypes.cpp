// Folder defaults of the sequence options.
#include "config/SequenceTypes.h"

#include "platform/Folders.h"

namespace korvane::config {

std::filesystem::path SequenceOptions::InstanceFolder() const {
  return instance_folder.empty() ? platform::ExecutableFolder() : instance_folder;
}

std::filesystem::path SequenceOptions::AppDataFolder() const {
  return app_data_folder.empty() ? platform::AppDataFolderPath() : app_data_folder;
}

}  // namespace korvane::config
