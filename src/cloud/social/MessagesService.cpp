/*
 * Loads the inbox and the announcements into two separate cached lists, and sends the requests
 * that mark entries read or claim gifts. In both services a fetch on the cached object runs a
 * private loader, which attaches its continuation to the request made by the public getter. A
 * failed or unreadable reply completes the fetch with false and a null list. Local changes are
 * made on the shared records, followed in some paths by the fetched event.
 */
#include "cloud/social/MessagesService.h"

#include <algorithm>

#include "cloud/CloudUrls.h"
#include "engine/EngineLog.h"

namespace oudiro {

MessagesService::MessagesService(APIRequestProvider& provider, ISocialAccount& account)
    : provider(provider), account(account) {
    allMessages.FetchObjectAction = [this](CloudCachedObject<InboxMessageList>::Completion done) {
        GetMessages(std::move(done));
    };
}

// Returns the request with no continuation attached, so GetMessages and outside callers can each
// add their own handling to the same query. It asks for one page of 50 messages.
std::shared_ptr<TypedAPIRequest<ItemPage<InboxMessage>>> MessagesService::GetInboxMessages() {
    auto request = provider.Get<ItemPage<InboxMessage>>(CloudUrls::InboxMessage, account.Token());
    request->AddAppPostfix();
    request->AddPostfix("page_size", "50");
    return request;
}

void MessagesService::GetMessages(CloudCachedObject<InboxMessageList>::Completion onFetchComplete) {
    GetInboxMessages()->ContinueWith([onFetchComplete](TypedAPIResponse<ItemPage<InboxMessage>>& r) {
        auto page = r.isSuccess ? r.Read() : nullptr;
        if (!page) {
            onFetchComplete(false, nullptr);
            return;
        }
        auto list = std::make_shared<InboxMessageList>();
        // Ignored types are dropped before sorting, so the cached list can be shorter than the
        // page the backend sent.
        for (const auto& m : page->items)
            if (!InboxMessageType::IsIgnored(m)) list->push_back(std::make_shared<InboxMessage>(m));
        // Larger ticks come first, and the stable sort keeps the backend's order for equal times:
        // ticks 10, 30, 30 become 30, 30, 10 with the two 30s in their received order.
        std::stable_sort(list->begin(), list->end(),
                         [](const std::shared_ptr<InboxMessage>& a, const std::shared_ptr<InboxMessage>& b) {
                             return a->createdAt.ticks > b->createdAt.ticks;
                         });
        onFetchComplete(true, std::move(list));
    });
}

// The message is identified in the payload by the ID taken from its URL, since the address patched
// here is the caller's and need not be the message's own.
std::shared_ptr<APIRequest> MessagesService::PatchInboxMessage(const std::string& url,
                                                               const InboxMessage& message) {
    auto request = provider.Patch(url, account.Token());
    request->AddPayloadParameter("message_id", IdOf(message.messageURL));
    return request;
}

std::shared_ptr<APIRequest> MessagesService::MarkAsRead(InboxMessage& message) {
    // The local flag changes at once, without waiting for the reply, and no event is raised here.
    message.isRead(true);
    auto request = provider.Patch(message.messageURL, account.Token());
    request->AddPayloadParameter("is_read", true);
    return request;
}

std::shared_ptr<APIRequest> MessagesService::ClaimGift(const std::shared_ptr<InboxMessage>& message,
                                                       const InboxMessageAction& claimAction) {
    // Callers must check the result for null: a message that is not a gift sends no request.
    if (!message->IsGiftType()) {
        EngineLog::Warning("Trying to claim invalid gift for message of type " + message->typeName);
        return nullptr;
    }
    std::string url = claimAction.url;
    // Strips one leading slash, so "/api/gift/" becomes "api/gift/", the relative form without a
    // slash that the other joined paths use.
    if (url.starts_with("/")) url.erase(0, 1);
    auto request = provider.Patch(url, account.Token());
    request->AddPayloadParameter("message_id", IdOf(message->messageURL));
    // Holding the message keeps it alive until the reply. Only success marks it processed, so a
    // failed claim leaves it claimable, and the profile is reloaded last to pick up the new
    // balance.
    request->ContinueWith([this, message](const APIResponse& r) {
        if (!r.isSuccess) return;
        message->isActionProcessed = true;
        allMessages.RaiseObjectFetchedEvent();
        account.RefreshProfile();
    });
    return request;
}

AnnouncementService::AnnouncementService(APIRequestProvider& provider, ISocialAccount& account)
    : provider(provider), account(account) {
    allAnnouncements.FetchObjectAction = [this](CloudCachedObject<AnnouncementList>::Completion done) {
        GetAnns(std::move(done));
    };
}

std::shared_ptr<TypedAPIRequest<ItemPage<Announcement>>> AnnouncementService::GetAnnouncements() {
    auto request = provider.Get<ItemPage<Announcement>>(CloudUrls::DiscussionAnnouncement, account.Token());
    request->AddAppPostfix();
    return request;
}

void AnnouncementService::GetAnns(CloudCachedObject<AnnouncementList>::Completion onFetchComplete) {
    GetAnnouncements()->ContinueWith([onFetchComplete](TypedAPIResponse<ItemPage<Announcement>>& r) {
        auto page = r.isSuccess ? r.Read() : nullptr;
        if (!page) {
            onFetchComplete(false, nullptr);
            return;
        }
        auto list = std::make_shared<AnnouncementList>();
        // Unlike the inbox, nothing is filtered or sorted here.
        for (const auto& a : page->items) list->push_back(std::make_shared<Announcement>(a));
        onFetchComplete(true, std::move(list));
    });
}

void AnnouncementService::MarkAsRead(const std::shared_ptr<Announcement>& ann, bool updateLocally,
                                     std::function<void(TypedAPIResponse<Announcement>&)> onFinish) {
    // With updateLocally the record counts as read before the backend has answered; without it the
    // record is left unchanged, even after a successful reply. The event is skipped while no list
    // is loaded.
    if (updateLocally) {
        ann->isRead = true;
        if (allAnnouncements.value()) allAnnouncements.RaiseObjectFetchedEvent();
    }
    auto request = provider.Get<Announcement>(ann->url, account.Token());
    request->AddAppPostfix();
    request->ContinueWith([onFinish](TypedAPIResponse<Announcement>& r) {
        // The check is needed because calling an empty std::function throws.
        if (onFinish) onFinish(r);
    });
}

}  // namespace oudiro
