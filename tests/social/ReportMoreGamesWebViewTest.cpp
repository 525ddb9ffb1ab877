/*
 * Checks three smaller social views on their real templates: the cell for reporting a player, the
 * more games view with its unread counter, and the sign-in web page. These tests instantiate a
 * template under the current scene, call the view or its buttons directly and read the labels and
 * active flags. A last test loads the templates of these views and of other social popups and
 * expects no load reports.
 */
#include "SocialTestSupport.h"
#include "cloud/social/ReportService.h"
#include "cloud/social/ZendeskService.h"
#include "social/AuthenticationWebView.h"
#include "social/MoreGamesViews.h"
#include "social/ReportCell.h"

namespace oudiro::socialtest {
namespace {

class SocialPiecesTest : public SocialFixture {
protected:
    SocialPiecesTest() { LogIn(); }

    template <class T>
    T& Make(const std::string& path) {
        // The scene shown by the fixture is the parent. A missing template throws, since a
        // reference cannot stand for nothing, and the template must carry a T because the
        // component is dereferenced at once.
        EngineObject* o = engine.Templates().Instantiate(path, &Views::currentScene()->Object());
        if (!o) throw std::runtime_error("no template " + path);
        return *o->GetComponent<T>();
    }
    ReportService& Reports() { return *dynamic_cast<ReportService*>(cloud->ReportService()); }
    static ReportService::ReportTypeList Reasons(int n) {
        ReportService::ReportTypeList list;
        for (int i = 0; i < n; ++i)
            list.push_back({"Reason" + std::to_string(i), true,
                            "https://staging.api.oudiro.net/api/report/type/" + std::to_string(i) + "/"});
        return list;
    }
};

TEST_F(SocialPiecesTest, AReportCellOffersAsManyReasonsAsItHasButtonsAndReportsOnce) {
    for (int count : {6, 2}) {
        SCOPED_TRACE(count);
        // The reasons are put in the cache before the cell is made, so that it finds them there.
        Reports().reportTypes().SetCachedObject(
            std::make_shared<ReportService::ReportTypeList>(Reasons(count)), false);
        ReportCell& cell = Make<ReportCell>("ui/social/ReportCell.json");
        Step(1);
        Player player(1, 13);
        player.name = "Sami";
        player.userProfile = MakeFriend(7, "Sami");
        cell.Set(player);
        cell.reportToggleButton->onClick.Invoke();
        ASSERT_TRUE(cell.cellOpened->ActiveSelf());
        int shown = 0;
        for (const auto& b : cell.reportButtons) shown += b->Object().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, std::min<int>(count, static_cast<int>(cell.reportButtons.size())));
        // The label is the term key, Report/ plus the reason's name. Index 1 exists in both
        // rounds, as the smaller list has two reasons.
        EXPECT_EQ(cell.reportButtons[1]->Object().GetComponentInChildren<Text>()->GetText(),
                  "Report/Reason1");
        const std::size_t before = CountSent(HttpMethod::Post, "report");
        cell.reportButtons[0]->onClick.Invoke();
        EXPECT_FALSE(cell.cellOpened->ActiveSelf());
        // Opened again after the first report. The second press must add no request, which the
        // count of one more than before shows.
        cell.ToggleState();
        cell.reportButtons[1]->onClick.Invoke();
        Step(2);
        EXPECT_EQ(CountSent(HttpMethod::Post, "report"), before + 1);
        EXPECT_FALSE(cell.reportToggleButton->Object().ActiveSelf());
        EXPECT_TRUE(cell.reportedLabel->ActiveSelf());
        cell.Object().Destroy();
        Step(1);
    }
}

TEST_F(SocialPiecesTest, TheMoreGamesCounterAndLabelFollowTheirContent) {
    MoreGamesViews& view = Make<MoreGamesViews>("ui/social/MoreGamesViews.json");
    Step(1);
    TicketList tickets(2);
    view.UpdateUnread(tickets);
    EXPECT_FALSE(view.counterText->Object().Parent()->ActiveSelf());
    // One unread ticket of two gives 1, so the counter counts unread tickets and not the length of
    // the list.
    tickets[1].HasUnread = true;
    view.UpdateUnread(tickets);
    EXPECT_TRUE(view.counterText->Object().Parent()->ActiveSelf());
    EXPECT_EQ(view.counterText->GetText(), "1");

    view.Show();
    Step(12);
    EXPECT_TRUE(view.moreGamesLabel->ActiveSelf());
    // The view is shown again below through the same reference, so it has to survive being hidden.
    view.destroyAfterHiding = false;
    view.Hide();
    Step(30);
    // With every game entry switched off the grid counts as empty, though its children are still
    // there, and the label must stay hidden on the next Show.
    for (std::size_t i = 0; i < view.gamesGrid->ChildCount(); ++i)
        view.gamesGrid->GetChild(i)->SetActive(false);
    view.Show();
    Step(12);
    EXPECT_FALSE(view.moreGamesLabel->ActiveSelf());

    LogIn(true);
    view.ShowCustomerSupport();
    EXPECT_EQ(StubPopup::Openings(), std::vector<std::string>{"UpgradeAccountPopup"});
}

TEST_F(SocialPiecesTest, WithoutAWebViewTheSignInPageFailsAtOnceAndNothingThrows) {
    AuthenticationWebView& view = Make<AuthenticationWebView>("ui/social/AuthenticationWebView.json");
    Step(1);
    std::optional<std::string> answer;
    // Set before the call, because the answer comes during it: no step lies between the call and
    // the check.
    view.onSocialAuthFinish([&](const APIResponse& r) { answer = r.isSuccess ? "ok" : r.ResponseText; });
    EXPECT_NO_THROW(view.CallSocialAuthAPI(SocialLoginProvider::Google, CloudUrls::App::Trix));
    EXPECT_EQ(view.titleLabel->GetText(), "Log in using Google");
    EXPECT_EQ(answer, std::optional<std::string>(UnsupportedWebViewAdapter::Unsupported));
    EXPECT_NO_THROW(view.btn->onClick.Invoke());
}

TEST_F(SocialPiecesTest, ThePiecesTemplatesReadWithoutAReport) {
    for (const char* path :
         {"ui/social/ReportCell.json", "ui/social/MoreGamesViews.json",
          "ui/social/AuthenticationWebView.json", "ui/social/InboxPopup.json", "ui/social/GiftPopup.json",
          "ui/social/GiftPopupV2.json", "ui/social/AnnouncementPopup.json"}) {
        engine.Templates().Reports().clear();
        EXPECT_NE(engine.Templates().Load(path), nullptr) << path;
        std::string all;
        for (const TemplateReport& r : engine.Templates().Reports()) all += r.ToString() + "\n";
        EXPECT_TRUE(all.empty()) << path << ": " << all;
    }
}

}  // namespace
}  // namespace oudiro::socialtest
