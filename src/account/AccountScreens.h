#pragma once

#include <memory>
#include <string>

#include "runtime/APITask.h"

namespace oudiro {

class AccountService;
class PopupView;

// What the account screens share: the account service behind the cloud root and the error popup.
namespace AccountScreens {

// The cloud root's account service; null while there is none (no cloud registered).
AccountService* Service();
// The popup with the header "Error" and a translation key as the message.
PopupView& ShowError(const std::string& messageKey);
// Case-insensitive equality for user names: both sides are case-folded in full (Unicode), so
// "LAYLA" matches "layla" and "ÉLISE" matches "élise".
bool SameUserName(const std::string& a, const std::string& b);
// The failure text of a finished task: a service error's full text, else the task's error.
template <class T>
std::string FailureOf(const std::shared_ptr<Task<T>>& task) {
    if (auto* api = dynamic_cast<APITask<T>*>(task.get()); api && api->apiError)
        return api->apiError->fullError();
    return task->error;
}

}  // namespace AccountScreens

}  // namespace oudiro
