/*
 * Opens the chat tab of a joined Clubhall and feeds it through a fake channel and a fake backend.
 * Chat lines come from the channel and membership events from the backend, and the view merges
 * both into one list of cells by time. Further tests follow the other direction: what the input
 * field sends, and what is written to disk when the page is switched off. OpenChat has to come
 * first, since it joins the Clubhall whose members give the lines their names and roles.
 */
#include "ClubhallTestSupport.h"
#include "appservices/NetworkTime.h"
#include "clubhall/ChatView.h"
#include "clubhall/ClubhallDetailsView.h"

namespace oudiro::clubhalltest {
namespace {

// A larger secondsAgo means an older line: 400 sorts before 200.
ChatMessage Line(int id, int sender, const std::string& text, int64_t secondsAgo) {
    ChatMessage m;
    m.id = id;
    m.senderUserID = sender;
    m.messageText = text;
    m.timestamp = DateTime::FromUnixSeconds(DateTime::UtcNow().ToUnixSeconds() - secondsAgo);
    return m;
}

ClubhallMessage Left(int id, int userID, const std::string& name, int64_t secondsAgo) {
    ClubhallMessage m;
    m.id = id;
    m.type = ClubhallMessageType::MemberLeft;
    // The event carries the user's name itself. For user 70, who is not in the member list, this
    // is where the name "rami" comes from.
    m.fromUser = std::make_shared<SuperThinProfile>();
    m.fromUser->user = std::make_shared<ThinAccount>();
    m.fromUser->user->userID = userID;
    m.fromUser->user->userName = name;
    m.fromUser->user->isGuest = false;
    m.timestamp = DateTime::FromUnixSeconds(DateTime::UtcNow().ToUnixSeconds() - secondsAgo);
    return m;
}

class ChatViewTest : public ClubhallFixture {
protected:
    ChatView& OpenChat() {
        // Joined before the tab is opened, because the chat is reached through the dashboard; a
        // missing dashboard or tab throws and ends the test with its reason.
        Join(MakeClubhall(7, "Cedars", {Member(1, Me, "layla", 1), Member(2, 52, "omar", 3)}));
        ClubhallView& tab = OpenTab();
        auto* dashboard = dynamic_cast<ClubhallDashboardView*>(tab.childView());
        if (!dashboard) throw std::runtime_error("no dashboard");
        ChatView* chatView = dashboard->ShowTab<ChatView>();
        if (!chatView) throw std::runtime_error("no chat tab");
        Step(3);
        return *chatView;
    }
    // Gives the cells in the order shown, as "name|role|message" or "event|text". Other kinds of
    // component are left out, so the number of cells is tested apart from this.
    static std::vector<std::string> Rows(const ChatView& view) {
        std::vector<std::string> out;
        for (Component* c : view.ShownCells()) {
            if (auto* m = dynamic_cast<ChatMessageCell*>(c))
                out.push_back(m->nameLabel->GetText() + "|" + m->roleLabel->GetText() + "|" +
                              m->messageLabel->GetText());
            else if (auto* e = dynamic_cast<ChatEventCell*>(c))
                out.push_back("event|" + e->text->GetText());
        }
        return out;
    }
};

TEST_F(ChatViewTest, HistoryAndEventsMergeByTimeFormerMembersShowADashUnknownSendersAreDropped) {
    backend->Route(HttpMethod::Get, "/clubhall-messages/", 200,
                   Page(std::vector<ClubhallMessage>{Left(1, 70, "rami", 300)}));
    LogRecorder log;
    ChatView& view = OpenChat();
    EXPECT_TRUE(view.offlineRoot->Object().ActiveSelf());  // the channel is not active yet
    ChatHistory history;
    history.messages = {Line(1, 70, "bye all", 400), Line(2, Me, "hello", 200), Line(3, 99, "spam", 150),
                        Line(4, 52, "<b>hi</b>", 100)};
    chat->channel.Activate(7, history);
    EXPECT_FALSE(view.offlineRoot->Object().ActiveSelf());
    clubhalls().Messages().Fetch(FetchStyle::FetchNow);
    ASSERT_TRUE(StepUntil([&] { return view.ShownCells().size() == 4; }, 2));
    // By age the order is 400 (rami), 300 (the event), 200 (layla), 150 (user 99, dropped) and 100
    // (omar). The zero-width space after each "<" breaks the tag, so the sender's markup shows as
    // text and is not applied.
    EXPECT_EQ(Rows(view),
              (std::vector<std::string>{"rami|-|bye all", "event|CM_MemberLeft", "layla|Leader|hello",
                                        "omar|Member|<\u200Bb>hi<\u200B/b>"}));
    EXPECT_TRUE(
        log.Has("Ignoring chat message sent by user 99 because they're not a member of the Clubhall."));
    // Four lines and one event make five objects: the dropped line is still held here though it
    // has no cell.
    EXPECT_EQ(view.chatObjects().size(), 5u);
    // The player's own line on its side, everyone else's mirrored.
    std::vector<bool> mirrored;
    // Event cells have no side, so four rows give three flags.
    for (Component* c : view.ShownCells())
        if (auto* m = dynamic_cast<ChatMessageCell*>(c)) mirrored.push_back(m->isMirrored());
    EXPECT_EQ(mirrored, (std::vector<bool>{true, false, true}));
    // An event's age in English: minutes from two on.
    auto* event = dynamic_cast<ChatEventCell*>(view.ShownCells()[1]);
    // The event was stamped 300 seconds back, and 300 / 60 = 5.
    EXPECT_EQ(event->messageAge->GetText(), "5 minutes ago");
    EXPECT_FALSE(event->clubhallBadge->Object().ActiveSelf());

    // A history that arrives once cells exist changes nothing; a live line is appended.
    chat->channel.DeliverHistory(ChatHistory{});
    Step();
    EXPECT_EQ(view.ShownCells().size(), 4u);
    chat->channel.Receive(Line(5, 52, "again", 0));
    EXPECT_EQ(view.ShownCells().size(), 5u);
    EXPECT_EQ(view.chatObjects().size(), 6u);
}

TEST_F(ChatViewTest, SentLinesAreTrimmedAndCutTheOnlineCountClamped) {
    ChatView& view = OpenChat();
    chat->channel.Activate(7);
    view.messageInput->SetText("   ");
    view.OnSubmitInput("   ");
    EXPECT_TRUE(chat->channel.sent.empty());
    EXPECT_EQ(view.messageInput->GetText(), "");
    // Trimming comes before the cut: the 204 characters become 200 and then 192. Cutting first
    // would count the two leading blanks and leave only 190.
    view.OnSubmitInput("  " + std::string(200, 'x') + "  ");
    ASSERT_EQ(chat->channel.sent.size(), 1u);
    EXPECT_EQ(chat->channel.sent[0], std::string(192, 'x'));
    // Nine reported online are shown as two, the number of members.
    chat->channel.SetOnline(9);
    EXPECT_EQ(TextOf(view.onlineMembersLabel), "<color=#7AFF2DFF>2</color>/2");
}

TEST_F(ChatViewTest, LeavingThePageKeepsTheChatHistory) {
    ChatView& view = OpenChat();
    ChatHistory history;
    history.messages = {Line(1, Me, "kept", 10)};
    // The channel's id 77 differs from the joined Clubhall's 7, which shows that the history is
    // stored under the id of the channel.
    chat->channel.Activate(77, history);
    // Removed after activation, so a file found below can only have been written when the page was
    // switched off.
    std::filesystem::remove(ChatHistory::FilePath(77));
    view.Object().SetActive(false);
    auto saved = ChatHistory::Load(77);
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->messages.size(), 1u);
    EXPECT_EQ(saved->messages[0].messageText, "kept");
}

}  // namespace
}  // namespace oudiro::clubhalltest
