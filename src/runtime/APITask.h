#pragma once

#include <memory>
#include <string>
#include <utility>

#include "runtime/IError.h"
#include "runtime/StringError.h"
#include "runtime/StringListError.h"
#include "runtime/Task.h"

namespace oudiro {

// A task of the backend services: its failure is an IError, and its `error` text stays unset.
// A failure forwarded with ContinueWith(otherTask) carries apiError's full text.
template <class T>
class APITask : public Task<T> {
public:
    static std::shared_ptr<APITask<T>> Create() { return std::make_shared<APITask<T>>(); }

    // The structured failure, or null.
    std::shared_ptr<const IError> apiError;

    void FinishWithFail(std::shared_ptr<const IError> err) {
        apiError = std::move(err);
        this->isSuccessful = false;
        this->isFinished = true;
        this->RunCallback();
    }
    void FinishWithFail(const StringError& err) { FinishWithFail(std::make_shared<const StringError>(err)); }
    void FinishWithFail(const StringListError& err) {
        FinishWithFail(std::make_shared<const StringListError>(err));
    }
    void FinishWithFail(const char* errorDetail) { FinishWithFail(std::string(errorDetail)); }
    void FinishWithFail(std::string errorDetail) override {
        FinishWithFail(std::make_shared<const StringError>(std::move(errorDetail)));
    }

protected:
    std::string FailureText() const override { return apiError ? apiError->fullError() : this->error; }
};

}  // namespace oudiro
