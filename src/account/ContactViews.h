#pragma once

#include <string>
#include <vector>

#include "engine/EngineRoutine.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "views/View.h"

namespace oudiro {

// The contact page of the main menu: customer support and the maker's social pages.
class ContactUsViewV2 : public Loomwork::View {
public:
    WeakRef<Button> customerSupportButton;
    WeakRef<Button> instagramButton;
    WeakRef<Button> twitterButton;

    void OnCustomerSupport();
    void OnInstagram();
    void OnTwitter();

protected:
    void OnCreated() override;

private:
    std::vector<ScopedSubscription> subs;
};

// The base of a contact page that also offers the Facebook page and a prepared support mail;
// a concrete page names the mail's subject.
class ContactUsView : public Loomwork::View {
public:
    virtual std::string GetMailSubject() const = 0;

    // The support mail: the mailbox with a subject of the page's subject, the version and the
    // user name, each percent-encoded so a name holding "&" or "#" stays inside the subject.
    std::string MailLink() const;
    void OpenURL(const std::string& url);
    void OnInsta();
    void OnTW();
    void OnFB();
    void OnContactUs();

private:
    std::vector<RoutineHandle> routines;
};

// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string PercentEncode(const std::string& text);

}  // namespace oudiro
