/*
 * Declares the inbox and announcement services, each as an interface with one implementation over
 * the request provider and the signed-in account. Both follow the same pattern: a cached list is
 * exposed by reference, and its fetch is routed to a private loader. The lists hold shared
 * pointers, so a record taken from a list is the same object the service later changes. The
 * getters that return requests leave the cached list alone; a caller who wants the shared list
 * goes through the cached object.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequestProvider.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ItemPage.h"
#include "cloud/records/SocialRecords.h"
#include "cloud/social/ISocialAccount.h"

namespace oudiro {

using InboxMessageList = std::vector<std::shared_ptr<InboxMessage>>;

class IMessagesService {
public:
    virtual ~IMessagesService() = default;
    // Returned by reference because the service owns the cache; callers share its one list and
    // must not keep the reference beyond the service's life.
    virtual CloudCachedObject<InboxMessageList>& AllMessages() = 0;
    virtual std::shared_ptr<TypedAPIRequest<ItemPage<InboxMessage>>> GetInboxMessages() = 0;
    // Sends the message's ID to an address the caller chooses, for actions whose URL is not the
    // message's own.
    virtual std::shared_ptr<APIRequest> PatchInboxMessage(const std::string& url,
                                                          const InboxMessage& message) = 0;
    // Takes the record by mutable reference because its read flag is set at once, before any
    // reply.
    virtual std::shared_ptr<APIRequest> MarkAsRead(InboxMessage& message) = 0;
    virtual void ResetAccountSpecificData() = 0;
    // Null for a message that is not a gift.
    virtual std::shared_ptr<APIRequest> ClaimGift(const std::shared_ptr<InboxMessage>& message,
                                                  const InboxMessageAction& claimAction) = 0;
};

// The player's inbox: gifts, punishments, warnings and direct messages, newest first. Claiming a
// gift is what changes the balance, so a claim reloads the profile.
//
//   MessagesService inbox(provider, account);
//   inbox.AllMessages().Fetch(onMessages, FetchStyle::FetchNow);
//   inbox.ClaimGift(message, *claimAction);
class MessagesService : public IMessagesService {
public:
    MessagesService(APIRequestProvider& provider, ISocialAccount& account);

    CloudCachedObject<InboxMessageList>& AllMessages() override { return allMessages; }
    std::shared_ptr<TypedAPIRequest<ItemPage<InboxMessage>>> GetInboxMessages() override;
    std::shared_ptr<APIRequest> PatchInboxMessage(const std::string& url,
                                                  const InboxMessage& message) override;
    std::shared_ptr<APIRequest> MarkAsRead(InboxMessage& message) override;
    void ResetAccountSpecificData() override { allMessages.SetDirty(false); }
    std::shared_ptr<APIRequest> ClaimGift(const std::shared_ptr<InboxMessage>& message,
                                          const InboxMessageAction& claimAction) override;

private:
    // Loader behind allMessages. It answers through the completion exactly once per reply: true
    // with a list, which may be empty, or false with null.
    void GetMessages(CloudCachedObject<InboxMessageList>::Completion onFetchComplete);

    // Both references are borrowed, so the provider and the account must outlive the service and
    // its pending requests.
    APIRequestProvider& provider;
    ISocialAccount& account;
    // Its fetch action captures this service's address, so the service should stay where it was
    // constructed; a copied action would still call the first object.
    CloudCachedObject<InboxMessageList> allMessages;
};

using AnnouncementList = std::vector<std::shared_ptr<Announcement>>;

class IAnnouncementService {
public:
    virtual ~IAnnouncementService() = default;
    virtual std::shared_ptr<TypedAPIRequest<ItemPage<Announcement>>> GetAnnouncements() = 0;
    virtual CloudCachedObject<AnnouncementList>& AllAnnouncements() = 0;
    // Pass updateLocally to show the announcement as read without waiting for the backend. The
    // request is sent either way, and onFinish may be empty.
    virtual void MarkAsRead(const std::shared_ptr<Announcement>& ann, bool updateLocally,
                            std::function<void(TypedAPIResponse<Announcement>&)> onFinish) = 0;
    virtual void ResetAccountSpecificData() = 0;
};

// The backend's news announcements in the backend's order; reading one by its own URL is what
// records it as read.
class AnnouncementService : public IAnnouncementService {
public:
    AnnouncementService(APIRequestProvider& provider, ISocialAccount& account);

    std::shared_ptr<TypedAPIRequest<ItemPage<Announcement>>> GetAnnouncements() override;
    CloudCachedObject<AnnouncementList>& AllAnnouncements() override { return allAnnouncements; }
    void MarkAsRead(const std::shared_ptr<Announcement>& ann, bool updateLocally,
                    std::function<void(TypedAPIResponse<Announcement>&)> onFinish) override;
    void ResetAccountSpecificData() override { allAnnouncements.SetDirty(false); }

private:
    // Loader behind allAnnouncements, kept apart from GetAnnouncements so that the public getter
    // can be used without changing the cache.
    void GetAnns(CloudCachedObject<AnnouncementList>::Completion onFetchComplete);

    APIRequestProvider& provider;
    ISocialAccount& account;
    CloudCachedObject<AnnouncementList> allAnnouncements;
};

}  // namespace oudiro
