#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "encoding/HashExtensions.h"
#include "encoding/ISignalReader.h"
#include "encoding/SignalArguments.h"
#include "messaging/IBaseScope.h"
#include "messaging/TypeNames.h"

namespace oudiro {

// One receiver of a scope half: the call that reads a signal's arguments and runs the scope's operation.
struct SignalReceiver {
    std::string name;       // "ReceiveSignal_PlayCard", "ReceivePromise_GetGeneralStats"
    std::string className;  // the half that declares it
    std::function<void(IBaseScope& scope, ISignalReader& reader)> call;
};

// The receivers of one scope half by signal id. Built once per half and kept for the process's life.
class ReceiverTable {
public:
    explicit ReceiverTable(std::string name) : className(std::move(name)) {}

    // A second receiver with the same id is an error: the scope's registration fails.
    void Add(int32_t signalId, SignalReceiver receiver);
    const SignalReceiver* Find(int32_t signalId) const;
    size_t Count() const { return receivers.size(); }
    const std::string& ClassName() const { return className; }

private:
    std::string className;
    std::unordered_map<int32_t, SignalReceiver> receivers;
};

namespace detail {
template <class M>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Return = R;
    using Args = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> : MemberTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) noexcept> : MemberTraits<R (C::*)(A...)> {};

template <class Tuple>
struct ReadAll;
template <class... T>
struct ReadAll<std::tuple<T...>> {
    static std::tuple<T...> From(ISignalReader& reader) {
        // Braced initialisation reads the arguments in parameter order.
        return std::tuple<T...>{SignalArguments::Read<T>(reader)...};
    }
};
}  // namespace detail

// How a scope half declares its receivers, once, in a static BindReceivers:
//
//   class ClientMatchScope_Abstract : public ClientScope<IMatchSender>, public IMatchSender {
//   protected:
//       virtual void PlayerDidPlayCard(int32_t seat, Card card) = 0;
//   public:
//       OUDIRO_RECEIVER_TABLE(ClientMatchScope_Abstract)
//       static void BindReceivers(ReceiverBinder<ClientMatchScope_Abstract>& r) {
//           r.ReceiveSignal<&ClientMatchScope_Abstract::PlayerDidPlayCard>("PlayerDidPlayCard");
//           r.ReceivePromise("GetGeneralStats");   // client: the reply to a promise request
//       }
//   };
//
// ReceiveSignal reads the arguments by the operation's parameter types (in order) and calls it;
// the id is the hash of the name, so the receiver answers to "ReceiveSignal_" + name.
template <class THalf>
class ReceiverBinder {
public:
    explicit ReceiverBinder(ReceiverTable& into) : table(into) {}

    // A typed receiver: `Method` is an operation of THalf (or a base) taking the signal's arguments.
    template <auto Method>
    void ReceiveSignal(SignalName signal) {
        using Traits = detail::MemberTraits<decltype(Method)>;
        static_assert(std::is_base_of_v<typename Traits::Class, THalf>,
                      "the receiver must belong to the half");
        Add(signal.id, "ReceiveSignal_" + std::string(signal.name),
            [](IBaseScope& scope, ISignalReader& reader) {
                auto args = detail::ReadAll<typename Traits::Args>::From(reader);
                THalf& half = static_cast<THalf&>(scope);
                std::apply([&](auto&... a) { (half.*Method)(std::move(a)...); }, args);
            });
    }

    // A receiver that reads the signal itself: `Method` takes the reader.
    template <auto Method>
    void ReceiveSignalRaw(SignalName signal) {
        Add(signal.id, "ReceiveSignal_" + std::string(signal.name),
            [](IBaseScope& scope, ISignalReader& reader) { (static_cast<THalf&>(scope).*Method)(reader); });
    }

    // Client side: the reply to the promise request `requestName` goes to the scope's waiting promise.
    void ReceivePromise(std::string_view requestName) {
        Add(PromiseReplyId(requestName), "ReceivePromise_" + std::string(requestName),
            [](IBaseScope& scope, ISignalReader& reader) {
                static_cast<THalf&>(scope).ReceivePromise(reader);
            });
    }

    // Server side: a promise request. The operation gets a newly made value for each parameter (a
    // request carries none), returns the reply record, which goes back to the asking peer under the
    // id of "#" + name with the request's promise id.
    template <auto Method>
    void AnswerPromise(SignalName request) {
        using Traits = detail::MemberTraits<decltype(Method)>;
        static_assert(std::is_base_of_v<typename Traits::Class, THalf>,
                      "the receiver must belong to the half");
        const int32_t replyId = PromiseReplyId(request.name);
        Add(request.id, "ReceiveSignal_" + std::string(request.name),
            [replyId](IBaseScope& scope, ISignalReader& reader) {
                int32_t promiseId = SignalExtensions::ReadPromiseID(reader);
                THalf& half = static_cast<THalf&>(scope);
                typename Traits::Args args{};
                auto reply = std::apply([&](auto&... a) { return (half.*Method)(a...); }, args);
                half.SendPromiseReply(replyId, promiseId, reply);
            });
    }

private:
    void Add(int32_t id, std::string name, std::function<void(IBaseScope&, ISignalReader&)> call) {
        table.Add(id, SignalReceiver{std::move(name), table.ClassName(), std::move(call)});
    }
    ReceiverTable& table;
};

// A pending call of a receiver with the signal that it reads; the receiver is null when none was found.
struct SignalInvocation {
    const SignalReceiver* method = nullptr;
    std::unique_ptr<ISignalReader> owned;  // kept while the invocation waits (paused scope)
    ISignalReader* parameters = nullptr;

    // Runs the receiver on the scope; a failure (or a missing receiver) is logged and goes no further.
    void Invoke(IBaseScope& rootObject) const;
};

// Finds and calls receivers.
class SignalMethodBinder {
public:
    // The receiver table of a half, built on first use from THalf::BindReceivers.
    template <class THalf>
    static const ReceiverTable& TableOf() {
        static const ReceiverTable table = Build<THalf>();
        return table;
    }

    // The receiver of an id; none (with the error line) when the table has no such id.
    static const SignalReceiver* GetMethod(const ReceiverTable& table, const IBaseScope& scope,
                                           int32_t signalType);
    // Reads the signal id and pairs its receiver with the reader, whose arguments stay unread.
    static SignalInvocation GetMessageInvocation(const ReceiverTable& table, const IBaseScope& scope,
                                                 std::unique_ptr<ISignalReader> reader);
    // Reads the signal id and runs its receiver at once.
    static void Invoke(IBaseScope& rootObject, const ReceiverTable& table, ISignalReader& reader);

private:
    template <class THalf>
    static ReceiverTable Build() {
        ReceiverTable table(TypeNames::ShortName(typeid(THalf)));
        ReceiverBinder<THalf> binder(table);
        THalf::BindReceivers(binder);
        return table;
    }
};

}  // namespace oudiro

// Inside a scope half: the override that hands the half's receiver table to its base.
#define OUDIRO_RECEIVER_TABLE(Half)                                    \
    const ::oudiro::ReceiverTable& GetReceiverTable() const override { \
        return ::oudiro::SignalMethodBinder::TableOf<Half>();          \
    }
