/*
 * The fakes plug into the shell at four points: a facade object, a remote settings service, an
 * account service inside the cloud root, and a network service. ClientFixture builds them and
 * clears the shell's statics before and after a test; StartRoot and then OpenClient bring up the
 * services and the views, in that order. A test decides through FakeAnswers when and how a pending
 * call ends, then reads back the recorded calls. A successful scripted log-in goes through
 * MakeAccount, which fills the current account and raises the log-in event. New static state in
 * the shell needs its own line in ResetShell.
 */
#pragma once

// The client shell on a headless engine: the shell's templates, the real cloud root over a scripted
// backend with an account service whose log-ins a test answers, the real network service (not
// connected), remote settings a test scripts, and facades that record every call in order.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "allscreens/AllScreenTypes.h"
#include "alltypes/AllTypes.h"
#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/IRemoteConfigService.h"
#include "appservices/PlatformServicesInitializer.h"
#include "appservices/Preferences.h"
#include "client/AuthenticationUtility.h"
#include "client/ClientTypes.h"
#include "client/DebugPanel.h"
#include "client/FeltboxSceneUtility.h"
#include "client/LoadingOverlay.h"
#include "client/MainMenuScene.h"
#include "client/NetworkServiceUtility.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "client/ShellFacades.h"
#include "client/SplashScene.h"
#include "client/StubViews.h"
#include "client/TrixServices.h"
#include "cloud/account/AccountService.h"
#include "cloud/account/TrixCloudService.h"
#include "cloud/account/TrixProfile.h"
#include "cloud/records/RecordSupport.h"
#include "engine/assets/TemplateIO.h"
#include "runtime/StringListError.h"
#include "support/FakeAnswers.h"
#include "support/FakeBackend.h"
#include "support/FakeNetworkService.h"
#include "support/IdentityTranslator.h"
#include "support/ScreenTest.h"
#include "trixeconomy/TrixEconomyPlugin.h"
#include "views/LoomworkEngine.h"
#include "views/Views.h"
#include "widgets/ProfilePanel.h"
#include "widgets/RawImageExtensions.h"

namespace oudiro::clienttest {

using namespace testsupport;
using Loomwork::View;
using Loomwork::Views;

// Facades that note each call as one line, in order.
class RecordingFacades : public NullShellFacades {
public:
    // Count compares whole lines, so a test has to spell the arguments as the overrides format
    // them, for example "DiagWriteLoggedIn(41, layla)".
    std::vector<std::string> calls;
    // Empty until the shell calls UsePushNotifications; calling it before that throws
    // std::bad_function_call.
    std::function<void(const ShellPushMessage&)> push;
    bool webView = false;

    void DiagInitialize(const std::string& v) override { calls.push_back("DiagInitialize(" + v + ")"); }
    void DiagWriteLoggedIn(std::int32_t id, const std::string& name) override {
        calls.push_back("DiagWriteLoggedIn(" + std::to_string(id) + ", " + name + ")");
    }
    // Enums are written as their integer value, so reordering the enumerators changes the lines
    // that tests expect.
    void DiagWriteNavigation(ShellNavigation r) override {
        calls.push_back("DiagWriteNavigation(" + std::to_string(static_cast<int>(r)) + ")");
    }
    void DiagWriteSession(ShellSession r) override {
        calls.push_back("DiagWriteSession(" + std::to_string(static_cast<int>(r)) + ")");
    }
    // A present extra is written even when it is zero: event 2 gives "DiagWriteNetwork(2, 0)" with
    // an extra of 0 and "DiagWriteNetwork(2)" with none.
    void DiagWriteNetwork(ShellNetworkEvent r, std::optional<std::uint8_t> extra) override {
        calls.push_back("DiagWriteNetwork(" + std::to_string(static_cast<int>(r)) +
                        (extra ? ", " + std::to_string(*extra) : std::string()) + ")");
    }
    // The two queries, this one and HasWebViewService, leave no line in calls, so how often the
    // shell asks does not disturb an expected order.
    bool DiagCanWrite() const override { return true; }
    void DiagClose() override { calls.push_back("DiagClose"); }
    void RegisterAnalytics() override { calls.push_back("RegisterAnalytics"); }
    void RegisterBilling() override { calls.push_back("RegisterBilling"); }
    void RegisterAds() override { calls.push_back("RegisterAds"); }
    // The line is noted before the real initializer runs, so a facade call made from inside it
    // would come later in the list.
    void InitializePlatformServices() override {
        calls.push_back("InitializePlatformServices");
        PlatformServicesInitializer::Initialize();
    }
    void AttachBilling(ICloudService&) override { calls.push_back("AttachBilling"); }
    void AttachAnalytics() override { calls.push_back("AttachAnalytics"); }
    // Keeps the shell's callback so that a test can deliver a message by calling push; a second
    // registration replaces the first.
    void UsePushNotifications(std::function<void(const ShellPushMessage&)> onPush) override {
        calls.push_back("UsePushNotifications");
        push = std::move(onPush);
    }
    void UseGallery() override { calls.push_back("UseGallery"); }
    void AttachAds(const std::string& placement) override { calls.push_back("AttachAds(" + placement + ")"); }
    void AnalyticsSetUserId(std::int32_t id) override {
        calls.push_back("AnalyticsSetUserId(" + std::to_string(id) + ")");
    }
    void AnalyticsSendLoggedIn(std::int32_t id) override {
        calls.push_back("AnalyticsSendLoggedIn(" + std::to_string(id) + ")");
    }
    void AnalyticsSetCurrentView(const std::string& name) override {
        calls.push_back("AnalyticsSetCurrentView(" + name + ")");
    }
    bool HasWebViewService() const override { return webView; }

    // Counts exact matches, not prefixes: "AttachAds" does not count a line "AttachAds(menu)".
    std::size_t Count(const std::string& call) const {
        std::size_t n = 0;
        for (const auto& c : calls)
            if (c == call) ++n;
        return n;
    }
};

// Remote settings whose values and fetch timing a test writes; the personalised fetches are noted.
class ScriptedRemote : public IRemoteConfigService {
public:
    std::map<std::string, nlohmann::json> values;
    std::vector<UserAttributes> fetches;
    // Read when a fetch starts. Switching it off later does not finish the tasks already in held;
    // ReleaseFetches does that.
    bool holdFetches = false;
    std::vector<std::shared_ptr<Task<ConfigRequestStatus>>> held;

    // The task is already finished when the caller gets it, so handlers are added to a completed
    // task.
    std::shared_ptr<Task<bool>> InitializeAsync(const std::string&) override {
        auto t = Task<bool>::Create();
        t->FinishWithSuccess(true);
        return t;
    }
    bool IsSignedIn() const override { return true; }
    std::shared_ptr<Task<bool>> SignInAnonymouslyAsync() override { return InitializeAsync(""); }
    void SetCustomUserId(const std::string&) override {}
    std::shared_ptr<Task<ConfigRequestStatus>> FetchConfigsAsync(const UserAttributes& user,
                                                                 const AppAttributes&) override {
        // Noted at the time of the request, so a test can check the attributes while the fetch is
        // still held.
        fetches.push_back(user);
        auto t = Task<ConfigRequestStatus>::Create();
        if (holdFetches)
            held.push_back(t);
        else
            t->FinishWithSuccess(ConfigRequestStatus::Success);
        return t;
    }
    // The list is moved out first: a handler may start another fetch, which would otherwise grow
    // the vector being walked. With holdFetches still on, that new fetch waits for the next
    // release.
    void ReleaseFetches() {
        auto list = std::move(held);
        for (auto& t : list) t->FinishWithSuccess(ConfigRequestStatus::Success);
        // Raised once per release, after the tasks and even if none were held: three held fetches
        // give three finished tasks and one event. A fetch that finishes at once in
        // FetchConfigsAsync does not raise it.
        fetchCompleted.Invoke(ConfigRequestStatus::Success);
    }
    // A missing key gives std::nullopt, which differs from a key whose scripted value is JSON
    // null.
    std::optional<nlohmann::json> GetValue(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    Event<ConfigRequestStatus>& FetchCompleted() override { return fetchCompleted; }

private:
    Event<ConfigRequestStatus> fetchCompleted;
};

// The real account service with log-ins a test answers: each finishes on a later frame (or never,
// or failing) as its FakeAnswers says, a success making a current account as the backend would.
class ScriptedAccountService : public AccountService {
public:
    using AccountService::AccountService;

    // Holds the timing and outcome of the calls below, and counts them by the text each passes in.
    FakeAnswers answers;
    // The account a successful log-in makes.
    std::int32_t userID = 41;
    std::string userName = "layla";
    bool isGuest = false;
    bool isSuperUser = false;
    std::string token = "token-of-layla";
    // A failed Register carries this error list when set.
    std::optional<std::vector<std::string>> registerErrors;

    std::shared_ptr<AccountTask> LogIn(const std::string& name, const std::string&, bool,
                                       IDeviceService*) override {
        return Answer("LogIn(" + name + ")", false);
    }
    // The guest flag is set when the call is made, not when it is answered, and it stays set: a
    // later LogIn on this service also makes a guest account unless the test clears isGuest.
    std::shared_ptr<AccountTask> LogInGuest(bool, IDeviceService*) override {
        isGuest = true;
        return Answer("LogInGuest", false);
    }
    // Has its own body instead of using Answer because its task type differs and its failure can
    // carry a list. registerErrors is read when the answer arrives, so a test may set it after the
    // call; when set, it replaces the reason text.
    std::shared_ptr<AccountAPITask> Register(const std::string& name, const std::string&,
                                             const std::string& email, bool, IDeviceService*) override {
        auto task = AccountAPITask::Create();
        // The callback shares ownership of the task, so the task lives until it is answered even
        // if the caller drops it. The service is held by a plain pointer and has to outlive the
        // answer.
        answers.Answer("Register(" + name + ", " + email + ")",
                       [this, task](bool ok, const std::string& why) {
                           if (ok) {
                               task->FinishWithSuccess(MakeAccount());
                           } else if (registerErrors) {
                               task->FinishWithFail(StringListError(*registerErrors));
                           } else {
                               task->FinishWithFail(StringError(why));
                           }
                       });
        return task;
    }
    std::shared_ptr<AccountTask> QuickAuthenticate(std::int32_t id, const std::string& t) override {
        return Answer("QuickAuthenticate(" + std::to_string(id) + ", " + t + ")", false);
    }
    // Overriding one overload hides the base's others of the same name; the using-declaration
    // below brings them back.
    std::shared_ptr<AccountTask> Authenticate(const std::string& t) override {
        return Answer("Authenticate(" + t + ")", false);
    }
    using AccountService::Authenticate;

    // Fills the account from the fields above as they stand when the answer arrives, so a test can
    // change them while a log-in is pending. It runs while the argument of FinishWithSuccess is
    // evaluated, so listeners of the log-in event run before the task finishes.
    std::shared_ptr<Account> MakeAccount() {
        auto profile = std::make_shared<TrixProfile>();
        // Has to come first: it makes the current account that the next line fetches and the rest
        // overwrites.
        AuthenticateLocally(token, profile);
        auto account = currentAccount();
        account->userID = userID;
        account->userName = userName;
        account->isGuest = isGuest;
        account->isSuperUser = isSuperUser;
        account->authToken = token;
        // Raised last so that listeners see the name, ID and flags already filled in.
        OnPlayerlogInChange().Invoke(true);
        return account;
    }

private:
    // Shared path of the log-ins that return an AccountTask. The text in call is what a test later
    // counts, and a failure passes the scripted reason on unchanged.
    std::shared_ptr<AccountTask> Answer(const std::string& call, bool) {
        auto task = AccountTask::Create();
        answers.Answer(call, [this, task](bool ok, const std::string& why) {
            if (ok)
                task->FinishWithSuccess(MakeAccount());
            else
                task->FinishWithFail(why);
        });
        return task;
    }
};

// The game's cloud root over the scripted backend, with the scripted account service and a
// preload a test answers.
class ScriptedCloud : public TrixCloudService {
public:
    // The scripted service takes a reference to this cloud, so it is made in the body, after the
    // base is built. InitializeServices hands it out and so must not run earlier.
    explicit ScriptedCloud(std::shared_ptr<IHttpClient> http) : TrixCloudService(std::move(http)) {
        scripted = std::make_shared<ScriptedAccountService>(*this, ProfileType::Of<TrixProfile>());
    }
    std::shared_ptr<ScriptedAccountService> scripted;
    FakeAnswers preload;

    // Reports progress 0 at once and the rest when answered: success gives progress 1 and then
    // finished(true), while failure gives finished(false) with progress still at 0.
    void PreloadServiceData(std::shared_ptr<ICloudPreloader> preloader) override {
        preloader->OnCloudDataProgressChanged(0, true);
        preload.Answer("Preload", [preloader](bool ok, const std::string&) {
            if (ok) preloader->OnCloudDataProgressChanged(1, true);
            preloader->OnCloudDataPreloadFinished(ok);
        });
    }

protected:
    // The swap follows the base call so that an account service set there is replaced. The shell
    // and the fixture's account() then act on the same object.
    void InitializeServices() override {
        TrixCloudService::InitializeServices();
        account = scripted;
    }
};

// Keeps shared ownership of the fakes it hands to the shell, so a test can still read them after
// the shell has let go.
class ClientFixture : public ScreenTest {
protected:
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::shared_ptr<ScriptedCloud> cloud;
    std::shared_ptr<FakeNetworkService> network = std::make_shared<FakeNetworkService>();
    std::shared_ptr<RecordingFacades> facades = std::make_shared<RecordingFacades>();
    std::shared_ptr<ScriptedRemote> remote = std::make_shared<ScriptedRemote>();
    // Null until StartRoot and OpenClient run; the engine owns both objects, so these are plain
    // pointers.
    TrixServices* root = nullptr;
    EngineObject* client = nullptr;
    IdentityTranslator keys;

    // The reset comes first because it also installs null facades, which would undo the Install at
    // the end. Types are registered here, before OpenClient builds a template that uses them.
    ClientFixture() {
        ResetShell();
        PlatformServicesInitializer::SetServices(remote);
        // The shell's view cache names the screen libraries' popups (the account screens among them).
        RegisterAllScreenTypes();
        RegisterClientTypes();
        engine.Resources().SetFolder(OUDIRO_TEST_DIR "/../../data");
        cloud = std::make_shared<ScriptedCloud>(backend);
        cloud->AddPlugin(std::make_shared<TrixEconomyPlugin>());
        cloud->CurrentAPIServerUrl = "http://backend.test/";
        // The address above is plain http, so forcing https is switched off to keep it as written.
        cloud->ForceHttps = false;
        IShellFacades::Install(facades);
    }
    ~ClientFixture() override {
        // Runs while the base fixture and its engine still exist. Clearing the services also drops
        // the static hold on remote.
        ResetShell();
        PlatformServicesInitializer::SetServices(nullptr);
    }
    // These values are static and outlive a test: a forced maintenance mode or a thin client flag
    // left behind would change the next test in the same process.
    static void ResetShell() {
        Services::Reset();
        LoadingOverlay::Reset();
        StubPopup::Openings().clear();
        IShellFacades::Install(nullptr);
        IDebugPanel::Install(nullptr);
        FeltboxRemoteSettings::ForceMaintenanceModeState(std::nullopt);
        NetworkServiceUtility::useThinClient = false;
        RecordConfigs::LevelConfig = nullptr;
        // These accessors return references, so assigning to the call writes the static itself.
        RawImageExtensions::HttpClient() = nullptr;
        ProfilePanel::AccountService() = nullptr;
    }

    // Usable before StartRoot, since the cloud makes its scripted service in its constructor.
    ScriptedAccountService& account() { return *cloud->scripted; }

    // The service root started on its own object.
    TrixServices& StartRoot() {
        EngineObject& o = engine.GetScene().CreateObject("Services");
        root = &o.AddComponent<TrixServices>();
        // The three services have to be in place before StartUp, and the network hooks are
        // attached once the root is running. The facades are the same object that the constructor
        // installed globally.
        root->CloudService = cloud;
        root->NetworkService = network;
        root->Facades = facades;
        root->StartUp();
        NetworkServiceUtility::AttachShellHooks(*network);
        return *root;
    }
    // The shell's root template; the starting scene shows on the first frame unless skipped.
    EngineObject& OpenClient(bool showStartingScene) {
        client = engine.Templates().Instantiate("ui/client/Client.json");
        // Throws instead of using ASSERT_NE, which needs a void function; GoogleTest reports the
        // exception as a failure.
        if (!client) throw std::runtime_error("no client template");
        auto* lw = client->FindChild("Views")->GetComponent<Loomwork::LoomworkEngine>();
        // Has to be set between Instantiate and the first Step, because that frame decides on the
        // starting scene.
        lw->skipStartingScene = !showStartingScene;
        Step();
        return *client;
    }
    // Both: the usual start of a test.
    void Start(bool showStartingScene = false) {
        StartRoot();
        OpenClient(showStartingScene);
    }

    // Searches from the back of the list and skips popups that are not a PopupView, so a popup of
    // another kind on top does not hide the one below. Returns null if there is none.
    PopupView* TopPopupView() const {
        auto open = View::popups();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (auto* p = dynamic_cast<PopupView*>(*it)) return p;
        return nullptr;
    }
    // Counts popups of every kind, so it can be above zero while TopPopupView returns null.
    std::size_t OpenPopupCount() const { return View::popups().size(); }
    // A missing caption fails the test but leaves just this function, so the caller's next lines
    // still run. The handler is invoked directly, without pointer input.
    void Click(PopupView& popup, const std::string& caption) {
        PopupButton* b = popup.FindButton(caption);
        ASSERT_NE(b, nullptr) << caption;
        b->buttonObject()->onClick.Invoke();
    }
    // Writes the fields of the shared Preferences instance in memory and asks for no save.
    void StoreCredentials(bool autoLogin, const std::string& token, std::int32_t userID) {
        Preferences& p = Preferences::Instance();
        p.autoLogin = autoLogin;
        p.cloudToken = token;
        p.lastUserID = userID;
    }
};

}  // namespace oudiro::clienttest
