#pragma once

#include <string>
#include <vector>

#include "cloud/APIResponse.h"
#include "cloud/account/SocialSignIn.h"

namespace oudiro {

// A scripted web view for tests: it notes what it is asked and ends the page flow when the test
// says, as a platform web view would once the backend's page has finished.
class FakeWebViewAdapter : public IWebViewAdapter {
public:
    void* rootObject = nullptr;
    int closes = 0;
    std::vector<std::string> calledUrls;

    void InitAdapter(void* root) override { rootObject = root; }
    void Close() override { ++closes; }
    void CallAPI(const std::string& url) override { calledUrls.push_back(url); }
    APIResponseDelegate& onSocialAuthFinish() override { return finish; }

    // A success whose text is the account token, or a failure with the text.
    void Finish(bool success, const std::string& text) {
        if (finish) finish(APIResponse(text, success));
    }

private:
    APIResponseDelegate finish;
};

}  // namespace oudiro
