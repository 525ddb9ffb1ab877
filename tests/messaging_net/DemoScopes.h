/*
 * Carries chat text and one request between a client scope and its server scope. A client's Say
 * reaches the server, which notes the text and sends it to the peers in the scope through Said,
 * with the speaker's tag; GetEcho instead brings an EchoRecord back through a promise. Sending and
 * receiving sides meet by the strings in Send, SendPromise and BindReceivers, so a name has to be
 * the same on both.
 */
#pragma once

// A small scope pair for the loopback tests, written the way every generated pair is written.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messaging/ClientScope.h"
#include "messaging/NetworkPeer.h"
#include "messaging/ServerScope.h"

namespace oudiro::nettest {

struct NetPeer : NetworkPeer {
    // Stays 0 until the test's server numbers the peer as it connects.
    int tag = 0;
};

struct EchoRecord {
    int32_t count = 0;
    std::string text;
    // Deserialize reads the fields in this same order; the two change together.
    void Serialize(ISignalWriter& w) const {
        w.Write(count);
        w.Write(text);
    }
    void Deserialize(ISignalReader& r) {
        count = r.ReadInt32();
        text = r.ReadString();
    }
};

class IChatServerSender : public IScopeSender {
public:
    virtual void Say(const std::string& text) = 0;
    virtual std::shared_ptr<ObjectPromise<EchoRecord>> GetEcho() = 0;
};

class IChatClientSender : public IScopeSender {
public:
    virtual void Said(int32_t from, const std::string& text) = 0;
};

class ClientChatScope_Abstract : public ClientScope<IChatServerSender>, public IChatServerSender {
public:
    IChatServerSender& GetScopeSender() override { return *this; }
    void Say(const std::string& text) override { Send("Say", text); }
    std::shared_ptr<ObjectPromise<EchoRecord>> GetEcho() override {
        return SendPromise<EchoRecord>("GetEcho");
    }

    OUDIRO_RECEIVER_TABLE(ClientChatScope_Abstract)
    static void BindReceivers(ReceiverBinder<ClientChatScope_Abstract>& r) {
        r.ReceiveSignal<&ClientChatScope_Abstract::Said>("Said");
        r.ReceivePromise("GetEcho");
    }

protected:
    virtual void Said(int32_t from, std::string text) = 0;
};

class ServerChatScope_Abstract : public ServerScope<NetPeer, IChatClientSender>, public IChatClientSender {
public:
    IChatClientSender& GetScopeSender() override { return *this; }
    void Said(int32_t from, const std::string& text) override { Send("Said", from, text); }

    OUDIRO_RECEIVER_TABLE(ServerChatScope_Abstract)
    static void BindReceivers(ReceiverBinder<ServerChatScope_Abstract>& r) {
        r.ReceiveSignal<&ServerChatScope_Abstract::Say>("Say");
        // The value GetEcho returns on the server becomes the answer to the promise the client
        // holds.
        r.AnswerPromise<&ServerChatScope_Abstract::GetEcho>("GetEcho");
    }

protected:
    virtual void Say(std::string text) = 0;
    virtual EchoRecord GetEcho() = 0;
};

class ClientChatScope : public ClientChatScope_Abstract {
public:
    std::vector<std::string> heard;

protected:
    void Said(int32_t from, std::string text) override {
        heard.push_back(std::to_string(from) + ": " + text);
    }
};

// Tells everybody in the scope what one peer said.
class ServerChatScope : public ServerChatScope_Abstract {
public:
    std::vector<std::string> heard;
    int echoes = 0;

protected:
    void Say(std::string text) override {
        heard.push_back(text);
        // The speaker is among the receivers, so a client with tag 1 that says "hello" hears "1:
        // hello".
        SendToAll().Said(SenderPeer->tag, text);
    }
    // Counts before answering, so the first record holds 1, distinct from the 0 of a default
    // EchoRecord.
    EchoRecord GetEcho() override { return {++echoes, "echo from the server"}; }
};

inline constexpr uint8_t ChatScopeId = 1;

}  // namespace oudiro::nettest
