// The game driver's saved single-player game, its options file and the replay.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "engine/EngineLog.h"
#include "runtime/Log.h"
#include "runtime/Paths.h"
#include "trix/driver/TrixGameCore.h"

namespace oudiro {

namespace {

// A real save is a few kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t MaxSaveFileSize = 1u << 20;

// Writes beside the file and renames it over the old one, so a failed write never leaves half a file.
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("Could not write " + path);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("Could not write " + path + ": " + error.message());
    }
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw std::runtime_error("Could not read " + path + ": " + error.message());
    if (size > MaxSaveFileSize) throw std::runtime_error(path + " is too large to be a saved game");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Could not open " + path);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        throw std::runtime_error("Could not read all of " + path);
    return bytes;
}

void CopyStoredSwitches(const TrixOptions& from, TrixOptions& to) {
    to.isDeclaringEnabled = from.isDeclaringEnabled;
    to.isComplexEnabled = from.isComplexEnabled;
    to.isForceComplexEnabled = from.isForceComplexEnabled;
    to.isFastTrixEnabled = from.isFastTrixEnabled;
    to.isTeamGame = from.isTeamGame;
}

}  // namespace

std::string TrixGameCore::SavePath() {
    return Paths::GetFilePath(SaveFileName);
}

std::string TrixGameCore::OptionsPath() {
    return Paths::GetFilePath(OptionsFileName);
}

bool TrixGameCore::HasSavedGame() {
    std::error_code error;
    return std::filesystem::is_regular_file(SavePath(), error);
}

void TrixGameCore::SaveOptions(const TrixOptions& gameOptions) {
    SignalWriter writer;
    gameOptions.Serialize(writer);
    WriteFileAtomically(OptionsPath(), writer.Buffer());
}

TrixOptions TrixGameCore::LoadOptions() {
    TrixOptions loaded;
    const std::string path = OptionsPath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return loaded;
    try {
        SignalReader reader(ReadWholeFile(path));
        TrixOptions read;
        read.Deserialize(reader);
        CopyStoredSwitches(read, loaded);
    } catch (const std::exception& e) {
        Log::Warning("The stored options {0} are damaged ({1}); the default options are used.", path,
                     e.what());
    }
    return loaded;
}

void TrixGameCore::SaveGame() {
    // All kingdoms are over from the last contract choice on, before the final deal is played.
    if (isGameOver) {
        DeleteGameSave();
        return;
    }
    EngineLog::Log("Saving game...");
    SaveGameData();
}

void TrixGameCore::DeleteGameSave() {
    std::error_code ignored;
    std::filesystem::remove(SavePath(), ignored);
}

void TrixGameCore::SaveGameData() {
    if (actionRecord == nullptr) ThrowException("Could not save the game because its history is off.");
    SignalWriter writer;
    options.Serialize(writer);
    actionRecord->Serialize(writer);
    WriteFileAtomically(SavePath(), writer.Buffer());
}

TrixGameHistory TrixGameCore::LoadGameData() {
    // Read whole before anything is kept, so a damaged file changes nothing.
    SignalReader reader(ReadWholeFile(SavePath()));
    TrixOptions switches = options;
    switches.Deserialize(reader);
    TrixGameHistory record;
    record.Deserialize(reader);
    CopyStoredSwitches(switches, options);
    return record;
}

std::optional<TrixGameHistory> TrixGameCore::ReadSaveFile(TrixOptions& switches) {
    const std::string path = SavePath();
    try {
        SignalReader reader(ReadWholeFile(path));
        TrixOptions read = switches;
        read.Deserialize(reader);
        TrixGameHistory record;
        record.Deserialize(reader);
        CopyStoredSwitches(read, switches);
        return record;
    } catch (const std::exception& e) {
        Log::Warning("The saved game {0} is damaged ({1}); it is not continued.", path, e.what());
        return std::nullopt;
    }
}

std::unique_ptr<TrixGameCore> TrixGameCore::MakeReplayTrial(const TrixOptions& trialOptions, int32_t seed) {
    return std::make_unique<TrixGameCore>(seed, trialOptions, playDelays, computerSettings, false);
}

bool TrixGameCore::LoadGame() {
    if (started || destroyed) {
        Log::Warning("A saved game can only be continued in a new game.");
        return false;
    }
    TrixOptions switches = options;
    std::optional<TrixGameHistory> record = ReadSaveFile(switches);
    if (!record.has_value()) return false;

    // A record can be readable and still not be a game (a refused move, a card not in the hand):
    // replay it first on a game of its own, so this one is never left half rebuilt.
    std::string failure;
    {
        std::unique_ptr<TrixGameCore> trial = MakeReplayTrial(switches, 0);
        trial->autoPlayEnabled = autoPlayEnabled;
        trial->onExceptionThrown = [&failure](const std::exception& e) {
            if (failure.empty()) failure = e.what();
        };
        try {
            trial->RevertGame(*record);
        } catch (const std::exception& e) {
            if (failure.empty()) failure = e.what();
        }
        trial->DestroyGame();
    }
    if (!failure.empty()) {
        Log::Warning("The saved game {0} cannot be replayed ({1}); it is not continued.", SavePath(),
                     failure);
        return false;
    }

    CopyStoredSwitches(switches, options);
    aiEnabled = false;  // directly: nothing is queued while the game is rebuilt
    RevertGame(*record);
    aiEnabled = true;
    actionRecord = std::make_unique<TrixGameHistory>(std::move(*record));
    return true;
}

DomainSelector TrixGameCore::RecordedSelector(const std::vector<Domains>& domains) {
    DomainSelector selector(options, kingdom.remainingDomains);
    // A vote names one contract, whatever the others named: the king's checks do not apply.
    if (options.isFastTrixEnabled) {
        selector.selectedDomains = domains;
        return selector;
    }
    // A stored choice passes the same checks as the king's own.
    const Errors error = selector.AddDomains(domains);
    if (error != Errors::NoErrors)
        ThrowException(std::string("Could not set domains because ") + ToString(error));
    return selector;
}

void TrixGameCore::RevertGame(const TrixGameHistory& record) {
    gameSeedGenerator.Reset(record.gameSeed);
    if (record.Actions.empty()) {
        StartGame();
        return;
    }
    struct Revert {
        TrixGameCore& game;
        ~Revert() { game.isReverting = false; }
    } revert{*this};
    isReverting = true;
    StartGame();
    const size_t n = record.Actions.size();
    for (size_t i = 0; i < n; ++i) {
        // The steps after the last move get their normal pauses, as the table expects.
        if (i + 1 == n) isReverting = false;
        const TrixGameHistory::Action& action = record.Actions[i];
        switch (action.type) {
            case TrixGameHistory::Action::Type::SetDomains:
                if (const std::vector<Domains>* domains = action.DomainsValue())
                    SetDomains(RecordedSelector(*domains), PlaySource::AIPlayer);
                break;
            case TrixGameHistory::Action::Type::Declare:
                if (const DeclareParamsData* data = action.DeclareParamsDataValue())
                    Declare(data->ToDeclareParams(players(), options, kingdom.currentDomains),
                            PlaySource::AIPlayer);
                break;
            case TrixGameHistory::Action::Type::PlayCard:
                if (const std::optional<Card> card = action.CardValue()) PlayCard(card, PlaySource::AIPlayer);
                break;
        }
    }
}

}  // namespace oudiro
