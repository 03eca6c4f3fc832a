// Deleting one file that the description lists.
#pragma once

#include <string>

namespace removal {

// Deletes the file once, changing no attribute. A file that stays because
// it is in use is scheduled for deletion at the next restart; true when it
// was. Every other failure leaves the file as it is.
bool DeleteListedFile(const std::string& path);

}  // namespace removal
