/*
 * Checks the popup that shows announcements and inbox messages as one list, newest first. The
 * tests put the lists straight into the two services' caches, open the popup, and read its rows or
 * click them. A click on a direct message changes only the copy in memory, while a click on a gift
 * sends a claim and changes the row only when that succeeds. The faked backend's list of sent
 * requests shows which of the two happened.
 */
#include <gtest/gtest.h>

#include "appservices/TextUtility.h"
#include "menu/LegacyInboxPopup.h"
#include "menu_popup_support.h"

namespace oudiro::menutest {
namespace {

// Counts from one fixed moment, so the order depends on the offsets alone: At(300) is 200 seconds
// newer than At(100).
DateTime At(std::int64_t seconds) {
    return DateTime::FromUnixSeconds(1'799'000'000 + seconds);
}

// Both languages get the same title, so the text expected in a row does not depend on the language
// set.
std::shared_ptr<Announcement> News(const std::string& title, std::int64_t t, bool read = false) {
    auto a = std::make_shared<Announcement>();
    a->titleEN = title;
    a->titleAR = title;
    a->messageEN = "Body of " + title;
    a->createdAt = At(t);
    a->isRead = read;
    return a;
}

// The id appears in the message's address and in its claim path, so a route such as
// "inbox/7/claim" meets just the message made with id 7.
std::shared_ptr<InboxMessage> Message(const std::string& type, const std::string& from, std::int64_t t,
                                      int id) {
    auto m = std::make_shared<InboxMessage>();
    m->typeName = type;
    m->fromUserName = from;
    m->createdAt = At(t);
    m->messageURL = "https://backend.test/api/trix/inbox/" + std::to_string(id) + "/";
    m->messagetext = "Hello from " + from;
    m->messageTextEN = m->messagetext;
    // Asked after the type name is set. Only gifts get coins and a claim action; a direct message
    // has neither.
    if (m->IsGiftType()) {
        m->details = std::make_shared<InboxMessage::MessageWPGtJson>();
        m->details->coins = 50;
        m->actions = std::vector<InboxMessageAction>{
            {InboxMessageAction::Type::claim, "/api/trix/inbox/" + std::to_string(id) + "/claim/"}};
    }
    return m;
}

class LegacyInboxTest : public MenuPopupFixture {
protected:
    // Bound when the fixture is built, after its base class, which supplies cloud.
    IAnnouncementService& news = *cloud->Announcements();
    IMessagesService& inbox = *cloud->Messages();

    // Replaces the whole list and does not add to it. A popup that is already open takes up the
    // change at once, without a step.
    void Give(AnnouncementList a) {
        news.AllAnnouncements().SetCachedObject(std::make_shared<AnnouncementList>(std::move(a)), false);
    }
    void Give(InboxMessageList m) {
        inbox.AllMessages().SetCachedObject(std::make_shared<InboxMessageList>(std::move(m)), false);
    }
    LegacyInboxPopup& Open() { return View::ShowPopup<LegacyInboxPopup>(); }
    // Keeps the order in which the popup shows its rows, so one comparison checks the texts and
    // the sorting together.
    static std::vector<std::string> Texts(LegacyInboxPopup& p) {
        std::vector<std::string> out;
        for (auto* row : p.Rows()) out.push_back(row->messageText.Get()->GetText());
        return out;
    }
    // Joins the names of all icons that are shown, so a result of "gift" alone also proves that
    // the other three are hidden.
    static std::string Icons(LegacyInboxCell& c) {
        std::string out;
        for (auto [name, o] : {std::pair{"read", &c.readIcon},
                               {"unread", &c.unreadIcon},
                               {"claimed", &c.readGiftIcon},
                               {"gift", &c.unreadGiftIcon}})
            if (o->Get()->ActiveSelf()) out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
};

// The dates fall as 300, 100, 100, 50, 10. The two punishment messages are the newest of all at
// 400 and 500 and still get no row.
TEST_F(LegacyInboxTest, RowsAreNewestFirstStableOnEqualDatesWithTheListedTypesOnly) {
    Give(AnnouncementList{News("Cup", 100), News("Old", 10, true)});
    Give(InboxMessageList{Message("Direct Message", "Zaid", 100, 1), Message("CoinGift", "Huda", 300, 2),
                          Message("Punishment", "Admin", 400, 3), Message("GemGift", "Omar", 50, 4),
                          Message("PunishmentWarning", "Admin", 500, 5)});
    LegacyInboxPopup& popup = Open();
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{
                                "OneTime/Message_CoinGift(" + TextUtility::MakeCoinAmount(50) + ", Huda)",
                                "Cup",
                                "OneTime/Message_Direct Message(Zaid)",
                                "OneTime/Message_GemGift(Omar)",
                                "Old",
                            }))
        << "the announcement and the message of one date keep their pool order";
    auto rows = popup.Rows();
    std::vector<bool> dividers;
    for (auto* r : rows) dividers.push_back(r->divider.Get()->ActiveSelf());
    // The divider is left out below the last row only.
    EXPECT_EQ(dividers, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(Icons(*rows[0]), "gift");
    EXPECT_EQ(Icons(*rows[1]), "unread");
    EXPECT_EQ(Icons(*rows[4]), "read");
    EXPECT_EQ(rows[1]->messageText.Get()->color, rows[1]->unreadColor);
    EXPECT_EQ(rows[4]->ageText.Get()->color, rows[4]->readColor);

    // A later change of one list rebuilds its rows and sorts them all again.
    Give(AnnouncementList{News("Newest", 900)});
    EXPECT_EQ(Texts(popup).front(), "Newest");
    // The one new announcement takes the place of the two before it, and with the three messages
    // that have a row this makes four.
    EXPECT_EQ(popup.Rows().size(), 4u);
}

TEST_F(LegacyInboxTest, ADirectMessageShowsItsTextAndReadsOnlyInMemory) {
    // With no announcements the single message is sure to be row 0.
    Give(AnnouncementList{});
    Give(InboxMessageList{Message("Direct Message", "Zaid", 100, 1)});
    LegacyInboxPopup& popup = Open();
    LegacyInboxCell& row = *popup.Rows()[0];
    EXPECT_EQ(Icons(row), "unread");
    // Counted before the click, so that requests sent while the popup opened do not matter.
    const std::size_t sent = backend->SentRequests().size();
    row.button.Get()->onClick.Invoke();
    EXPECT_EQ(LastMessage(), "Hello from Zaid");
    EXPECT_EQ(Icons(row), "read");
    EXPECT_TRUE(row.message()->isRead());
    Step(5);
    EXPECT_EQ(backend->SentRequests().size(), sent) << "the backend is not told";
}

TEST_F(LegacyInboxTest, AGiftIsClaimedOnceAndAFailedClaimCanBeTriedAgain) {
    Give(AnnouncementList{});
    Give(InboxMessageList{Message("CoinGift", "Huda", 100, 7)});
    // The first claim fails; the same path is routed to a success further down.
    backend->Route(HttpMethod::Patch, "inbox/7/claim", 500, "{}");
    LegacyInboxPopup& popup = Open();
    popup.Rows()[0]->button.Get()->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return !MessagePopups().empty(); }, 1));
    EXPECT_EQ(LastMessage(), "Error: Message_ProcessFailed");
    EXPECT_EQ(Icons(*popup.Rows()[0]), "gift") << "still unclaimed";
    // The error message is closed here so that the check after the second claim can prove that a
    // success shows none.
    View::HidePopup<PopupView>();
    Step(30);

    backend->Route(HttpMethod::Patch, "inbox/7/claim", 200, "{}");
    popup.Rows()[0]->button.Get()->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Icons(*popup.Rows()[0]) == "claimed"; }, 1));
    EXPECT_TRUE(MessagePopups().empty());
    // The claim names its message in the body as well as in the path.
    EXPECT_NE(backend->SentRequests().back().body.find("\"message_id\""), std::string::npos);

    // Claimed already: the error, no new request.
    const std::size_t sent = backend->SentRequests().size();
    popup.Rows()[0]->button.Get()->onClick.Invoke();
    // Shown at once, without waiting for an answer, because a claimed gift is refused before a
    // request is made.
    EXPECT_EQ(LastMessage(), "Error: OneTime/Message_CoinGift_AlreadyProcessed");
    Step(5);
    EXPECT_EQ(backend->SentRequests().size(), sent);
}

TEST_F(LegacyInboxTest, TheLoadingPanelStaysUntilAListArrives) {
    // No list can come from the backend, so the one given below is the only one to arrive.
    backend->answers.AnswerNever();
    LegacyInboxPopup& popup = Open();
    Step(20);
    EXPECT_TRUE(popup.loading.Get()->Object().ActiveSelf());
    EXPECT_TRUE(popup.Rows().empty());
    // Only the messages arrive and the announcements stay out, yet one list is enough to take the
    // panel away and show its row.
    Give(InboxMessageList{Message("GemGift", "Omar", 50, 4)});
    Step(20);
    EXPECT_FALSE(popup.loading.Get()->Object().ActiveSelf());
    EXPECT_EQ(popup.Rows().size(), 1u);
}

}  // namespace
}  // namespace oudiro::menutest
