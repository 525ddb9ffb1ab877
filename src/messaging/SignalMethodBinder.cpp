/*
 * Looks up a signal's receiver by the 32-bit id at the front of its payload and runs it on a
 * scope. The id is read first, which leaves the reader at the first argument for the receiver to
 * continue from. An invocation either runs at once on a borrowed reader or owns its reader and can
 * be run later. An unknown id travels on as a null method and is reported again when the
 * invocation runs.
 */
#include "messaging/SignalMethodBinder.h"

#include <stdexcept>

#include "messaging/WirefoldDebug.h"

namespace oudiro {

void ReceiverTable::Add(int32_t signalId, SignalReceiver receiver) {
    // try_emplace leaves its arguments unmoved when the id is taken, so receiver.name is still
    // intact for the error text below.
    auto [it, added] = receivers.try_emplace(signalId, std::move(receiver));
    if (!added)
        throw std::logic_error("Two receivers of " + className + " have the signal id " +
                               std::to_string(signalId) + ": " + it->second.name + " and " + receiver.name +
                               ".");
}

const SignalReceiver* ReceiverTable::Find(int32_t signalId) const {
    auto it = receivers.find(signalId);
    // The pointer stays valid while the table lives, as later insertions do not move the map's
    // elements.
    return it == receivers.end() ? nullptr : &it->second;
}

const SignalReceiver* SignalMethodBinder::GetMethod(const ReceiverTable& table, const IBaseScope& scope,
                                                    int32_t signalType) {
    const SignalReceiver* receiver = table.Find(signalType);
    if (!receiver)
        WirefoldDebug::LogError("Could not find method with signal type " + std::to_string(signalType) +
                                " in " + scope.name());
    return receiver;
}

SignalInvocation SignalMethodBinder::GetMessageInvocation(const ReceiverTable& table, const IBaseScope& scope,
                                                          std::unique_ptr<ISignalReader> reader) {
    int32_t signalType = reader->ReadInt32();
    SignalInvocation invocation;
    invocation.method = GetMethod(table, scope, signalType);
    // Taken before the move below empties reader; the object itself stays put, so the pointer
    // holds when the invocation is moved.
    invocation.parameters = reader.get();
    invocation.owned = std::move(reader);
    return invocation;
}

void SignalMethodBinder::Invoke(IBaseScope& rootObject, const ReceiverTable& table, ISignalReader& reader) {
    int32_t signalType = reader.ReadInt32();
    SignalInvocation invocation;
    invocation.method = GetMethod(table, rootObject, signalType);
    invocation.parameters = &reader;
    invocation.Invoke(rootObject);
}

void SignalInvocation::Invoke(IBaseScope& rootObject) const {
    if (!method) {
        WirefoldDebug::LogError("Failed to call unbound method in " + rootObject.name());
        WirefoldDebug::LogException(std::runtime_error("No receiver is bound to this signal."));
        return;
    }
    // The receiver reads its arguments inside this call, so a failed read is logged here too.
    try {
        method->call(rootObject, *parameters);
    } catch (const std::exception& e) {
        WirefoldDebug::LogError("Failed to call method " + method->className + "." + method->name);
        WirefoldDebug::LogException(e);
    } catch (...) {
        WirefoldDebug::LogError("Failed to call method " + method->className + "." + method->name);
        WirefoldDebug::LogException(std::current_exception());
    }
}

}  // namespace oudiro
