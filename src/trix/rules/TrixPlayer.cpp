/*
 * Links one seat to its controller and works out which cards its hand may play. Playability has
 * two paths: 64-bit masks when ReadHandBits can describe the hand, otherwise card by card. Both
 * must answer alike, so a rule changed in PlayableOf must also change in IsUnplayedCardPlayble,
 * and LayoutBits must match the column form of IsCardPlayble. Masks use two numberings, by card
 * (suit * 13 + rank) and by place in the hand; PlacesOf turns the first into the second.
 */
#include "trix/rules/TrixPlayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

#include "trix/driver/ISeatEventSource.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/TrixPile.h"
#include "trix/rules/TrixTwoHolder.h"

namespace oudiro {

namespace {

constexpr Card KingOfHearts{CardRank::King, CardSuit::Hearts};

}  // namespace

// A seat made this way has no controller and hears no events; asking it for a domain or a
// declaration throws through RequireController.
TrixPlayer::TrixPlayer() {
    NewPlay();
}

TrixPlayer::TrixPlayer(TrixGameCore* theCore, ISeatEventSource& events, Round* round) : core(theCore) {
    NewPlay();
    // The controller is created after NewPlay, so the factory is handed a seat whose scores and
    // flags are already reset.
    controller = IControllerFactory::Get().CreateController(*this, core, SmartLevel, round);
    ListenToEvents(events);
}

TrixPlayer::~TrixPlayer() = default;

std::unique_ptr<TrixPlayer> TrixPlayer::CreatePlayerWithAI(const std::string&, PlayerType, TrixGameCore* core,
                                                           ISeatEventSource& events, Round* round) {
    return std::make_unique<TrixPlayer>(core, events, round);
}

// The name and the player type are not used in either factory method; what differs is whether the
// seat gets a controller and listens to events.
std::unique_ptr<TrixPlayer> TrixPlayer::CreatePlayer(const std::string&, PlayerType) {
    return std::make_unique<TrixPlayer>();
}

std::string TrixPlayer::ToString() const {
    return name + " (" + std::to_string(seatingIndex) + ")";
}

// Clears the score sheet as well as the per-deal state, while ResetVars alone keeps the scores.
void TrixPlayer::NewPlay() {
    scores.Flush();
    ResetVars();
}

void TrixPlayer::ResetVars() {
    declares.reset();
    superDeclaresToMe.clear();
    // These must be cleared between deals because checkForQsAndK only ever sets them; a queen held
    // in the last deal would otherwise still count as held.
    haveHQ = haveSQ = haveCQ = haveDQ = haveK = false;
}

// Looks at every card in the hand whether played or not, and stores the answer in the flags that
// HeldAtDealStart reads. It has to run once the new hand is in place and after ResetVars.
void TrixPlayer::checkForQsAndK() {
    for (const Card& card : cards) {
        if (card.Rank == CardRank::Queen) {
            switch (card.Suit) {
                case CardSuit::Hearts:
                    haveHQ = true;
                    break;
                case CardSuit::Spades:
                    haveSQ = true;
                    break;
                case CardSuit::Diamonds:
                    haveDQ = true;
                    break;
                case CardSuit::Clubs:
                    haveCQ = true;
                    break;
                default:
                    break;
            }
        } else if (card == KingOfHearts) {
            haveK = true;
        }
    }
}

// The normal and the super declaration of a card ask about the same flag. The answer stays true
// after the card has been played, since playing does not touch the flags.
bool TrixPlayer::HeldAtDealStart(Declares type) const {
    switch (type) {
        case Declares::NormalSQ:
        case Declares::SuperSQ:
            return haveSQ;
        case Declares::NormalHQ:
        case Declares::SuperHQ:
            return haveHQ;
        case Declares::NormalCQ:
        case Declares::SuperCQ:
            return haveCQ;
        case Declares::NormalDQ:
        case Declares::SuperDQ:
            return haveDQ;
        case Declares::NormalK:
        case Declares::SuperK:
            return haveK;
        default:
            return false;
    }
}

// Gives 0 both when the sheet has no details yet and when the latest details carry no RoundScore
// entry.
int32_t TrixPlayer::roundScore() const {
    const ScoreDetailMap* last = scores.GetLastScoreDetails();
    if (last == nullptr) return 0;
    const int32_t* value = last->TryGet(ScoreDetails::RoundScore);
    return value == nullptr ? 0 : *value;
}

void TrixPlayer::ThrowNoController() const {
    throw std::logic_error("seat " + ToString() + " has no computer player");
}

Controller& TrixPlayer::RequireController() {
    if (controller == nullptr) ThrowNoController();
    return *controller;
}

void TrixPlayer::GetDomain(DomainSelector& selector, const TrixOptions& options) {
    RequireController().GetDomain(selector, options);
}

DeclareParams TrixPlayer::GetDeclare(const TrixOptions& options, TrixGameCore* gameCore) {
    return RequireController().GetDeclare(options, gameCore);
}

void TrixPlayer::ListenToEvents(ISeatEventSource& events) {
    // The handlers stay for the game's life; they reach the controller only while the seat exists.
    // Main thread only, so the handle's expiry is enough; no lock per event.
    std::weak_ptr<TrixPlayer*> self = selfHandle;
    auto controllerOf = [self, seat = this]() -> Controller* {
        // The expiry test comes first because seat is a plain pointer that may dangle once the
        // handle is gone. The controller is looked up at each event rather than captured, so a
        // seat without one simply ignores the event.
        return self.expired() ? nullptr : seat->controller.get();
    };
    // This registration names the seat, while the other three are made with the handler alone.
    events.AddSeatOnPlayerDidPlay(*this,
                                  [controllerOf](TrixPlayer* who, const Card& card, PlaySource source) {
                                      if (Controller* c = controllerOf())
                                          c->OnPlayerDidPlay(who, card, source);
                                  });
    events.AddOnPlayerDidSelectDomains(
        [controllerOf](TrixPlayer* king, const std::vector<Domains>& domains, PlaySource source) {
            if (Controller* c = controllerOf()) c->OnPlayerDidSelectDomain(king, domains, source);
        });
    events.AddOnStartDealing([controllerOf](TrixPlayer* dealer) {
        if (Controller* c = controllerOf()) c->OnStartDealing(dealer);
    });
    events.AddOnPlayersRevealedTwos([controllerOf](const std::vector<TrixTwoHolder>& twoHolders) {
        if (Controller* c = controllerOf()) c->OnRevealedTwos(twoHolders);
    });
}

// For equal cards this is the index of the first copy, or -1 when the card is not held.
int32_t TrixPlayer::IndexInHand(const Card& card) const {
    auto it = std::find(cards.begin(), cards.end(), card);
    return it == cards.end() ? -1 : static_cast<int32_t>(it - cards.begin());
}

namespace {

// The queen of diamonds counts only through the diamonds flag here, so with queens alone in force
// it is not an action card for the hand's counts.
bool IsActionCard(const Card& card, bool checkForDiamonds, bool checkForQs, bool checkForK) {
    return (checkForDiamonds && card.Suit == CardSuit::Diamonds) ||
           (checkForQs && card.Rank == CardRank::Queen && card.Suit != CardSuit::Diamonds) ||
           (checkForK && card == KingOfHearts);
}

// One bit per card of the deck and the two jokers; 0 for a value no deck holds.
constexpr uint64_t CardBitOf(int32_t suit, int32_t rank) {
    // Suits take 13 bits each and the jokers follow at 52 and 53: suit 2 with rank 5 becomes bit
    // 31.
    if (suit >= 0 && suit < 4 && rank >= 0 && rank < 13) return uint64_t{1} << (suit * 13 + rank);
    if (suit == static_cast<int32_t>(CardSuit::Jokers) && (rank == 0 || rank == 1))
        return uint64_t{1} << (52 + rank);
    return 0;
}

// CardBitOf for every suit and rank below 16, by suit * 16 + rank: every card played and every
// hand read asks it, and one look-up is cheaper than the range checks.
constexpr std::array<uint64_t, 5 * 16> CardBits = [] {
    std::array<uint64_t, 5 * 16> bits{};
    for (int32_t suit = 0; suit < 5; ++suit)
        for (int32_t rank = 0; rank < 16; ++rank)
            bits[static_cast<size_t>(suit * 16 + rank)] = CardBitOf(suit, rank);
    return bits;
}();

constexpr uint64_t CardBit(const Card& card) {
    const auto suit = static_cast<uint32_t>(card.Suit);
    const auto rank = static_cast<uint32_t>(card.Rank);
    // The unsigned casts turn a negative suit or rank into a large number, so these two
    // comparisons keep the table index in range from both sides.
    if (suit >= 5 || rank >= 16) return 0;
    return CardBits[suit * 16 + rank];
}

}  // namespace

// What the trick rules ask of the unplayed part of a hand. The rules ask it for every card of a
// playable-card list and the driver builds several lists a move, so it is counted in one pass
// over the hand instead of copying the hand for each card.
struct TrixPlayer::UnplayedCounts {
    size_t total = 0;
    size_t ofLedSuit = 0;
    size_t actionCards = 0;
    size_t diamonds = 0;

    // Defined after TrickRules, because it reads that type's members.
    void Add(const Card& card, const TrickRules& rules);
};

// The contract and trick a card is judged in; the hand's counts are taken on first use only.
struct TrixPlayer::TrickRules {
    // Keeps a reference to the seat and caches its counts, so it is meant for one question: it
    // must not outlive the seat or be reused after the hand or its played flags change.
    TrickRules(const TrixPlayer& seat, CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
               const TrixOptions& options, const std::vector<Domains>& currentDomains)
        : seat(seat),
          eatSuit(eatSuit),
          areDiamondsBroken(areDiamondsBroken),
          breakingDiamonds(options.isBreakingDiamondsEnabled),
          restricted(isFirstRound && !options.isHittingOnFirstPlayEnabled) {
        // One pass over the deal's contracts; the rules are built for every question of a move.
        for (const Domains domain : currentDomains) {
            // The contracts are or-ed together, so in a deal with several contracts a card is
            // judged by all of them at once.
            d |= domain == Domains::Diamonds;
            q |= domain == Domains::Queens;
            k |= domain == Domains::King;
        }
    }

    const UnplayedCounts& Counts() const {
        if (!counts) {
            UnplayedCounts c;
            seat.ForEachCardInHand([&](const Card& card) { c.Add(card, *this); });
            counts = c;
        }
        return *counts;
    }
    // An empty hand gives 0 == 0 and so counts as holding only action cards; OnlyDiamonds behaves
    // the same way.
    bool OnlyActionCards() const { return Counts().actionCards == Counts().total; }
    bool OnlyDiamonds() const { return Counts().diamonds == Counts().total; }
    // The same rules as IsUnplayedCardPlayble, for all the unplayed cards (as places) at once.
    uint64_t PlayableOf(const HandBits& hand, uint64_t unplayed) const;

    const TrixPlayer& seat;
    CardSuit eatSuit;
    bool areDiamondsBroken;
    bool breakingDiamonds;
    bool restricted;
    bool d = false;
    bool q = false;
    bool k = false;
    // Mutable so that a const rules object can fill it on demand, and so that GetPlayableCards can
    // hand in counts it has already taken.
    mutable std::optional<UnplayedCounts> counts;
};

void TrixPlayer::UnplayedCounts::Add(const Card& card, const TrickRules& rules) {
    ++total;
    if (card.Suit == rules.eatSuit) ++ofLedSuit;
    if (IsActionCard(card, rules.d, rules.q, rules.k)) ++actionCards;
    if (card.Suit == CardSuit::Diamonds) ++diamonds;
}

// Works on places in the hand. With queens in force, the first trick restricted and hearts led, a
// hand of 4 of hearts, queen of hearts and 9 of clubs has led = 0b011 and queens = 0b010. Two
// hearts are held, so the result is 0b001, the 4. Without the 4 the queen would be the only heart
// and would be allowed.
inline uint64_t TrixPlayer::TrickRules::PlayableOf(const HandBits& hand, uint64_t unplayed) const {
    const uint64_t diamonds = hand.suits[static_cast<size_t>(CardSuit::Diamonds)];
    const uint64_t queens = q ? hand.queens : 0;
    const uint64_t king = k ? hand.kingOfHearts : 0;
    // The counts' action cards leave out the queen of diamonds; a card's own action test does not.
    const uint64_t counted = (d ? diamonds : 0) | (queens & ~diamonds) | king;
    const uint64_t action = (d ? diamonds : 0) | queens | king;
    const bool onlyAction = (unplayed & ~counted) == 0;
    // The conditional operator binds loosest, so the whole chain of ors is its condition. The
    // result is a mask: all ones when nothing is banned, otherwise everything but the action
    // cards.
    const uint64_t freeOrOnlyAction = !(d || q || k) || !restricted || onlyAction ? ~uint64_t{0} : ~action;
    if (eatSuit == CardSuit::NotSet) {
        if (!(breakingDiamonds && d)) return unplayed & freeOrOnlyAction;
        // While diamonds are unbroken they may be led only from a hand with nothing else left.
        // This test stands in for the first-trick ban on diamonds, which is why they are cut out
        // of freeOrOnlyAction before being added back.
        const bool diamondsOpen = areDiamondsBroken || (unplayed & ~diamonds) == 0;
        return unplayed & ((freeOrOnlyAction & ~diamonds) | (diamondsOpen ? diamonds : 0));
    }
    // A held card of the led suit must be followed, so the other suits count only when this is
    // zero.
    const uint64_t led = unplayed & hand.SuitPlaces(eatSuit);
    if (led == 0) return unplayed & freeOrOnlyAction;
    // Clearing the lowest set bit leaves zero exactly when one card was there; led is known to be
    // non-zero here.
    const bool onlyOneLed = (led & (led - 1)) == 0;
    if (!(q || k) || !restricted || onlyOneLed) return led;
    return led & ~(queens | king);
}

bool TrixPlayer::HandBits::Read(const std::vector<Card>& cards) {
    // Gathered in locals and stored once: with the members written card by card, every card
    // reads the hand's list again (the writes might be to it). A hand without bits leaves them
    // unused, whatever they hold.
    const Card* hand = cards.data();
    const size_t n = cards.size();
    // A place is one bit of a 64-bit word, so a longer hand cannot be described and takes the
    // card-by-card path.
    if (n > MaxCards) return false;
    uint64_t held = 0;
    std::array<uint64_t, 5> bySuit{};
    uint64_t queenPlaces = 0;
    uint64_t kingPlace = 0;
    for (size_t at = 0; at < n; ++at) {
        const Card card = hand[at];
        const uint64_t bit = CardBit(card);
        // A card no deck holds, or a repeated one.
        if (bit == 0 || (held & bit) != 0) return false;
        held |= bit;
        const uint64_t here = uint64_t{1} << at;
        bySuit[static_cast<size_t>(card.Suit)] |= here;
        if (card.Rank == CardRank::Queen && card.Suit != CardSuit::Jokers) queenPlaces |= here;
        if (card == KingOfHearts) kingPlace = here;
        // The reverse table, from card bit to place. Entries of cards not held are left from
        // earlier reads, so heldCards must be checked before a place is looked up.
        place[static_cast<size_t>(std::countr_zero(bit))] = static_cast<uint8_t>(at);
    }
    heldCards = held;
    suits = bySuit;
    queens = queenPlaces;
    kingOfHearts = kingPlace;
    // The low n bits: 13 cards give a shift by 51 and leave 0x1FFF. An empty hand is handled apart
    // because shifting a 64-bit value by 64 is undefined.
    places = n == 0 ? 0 : ~uint64_t{0} >> (64 - n);
    return true;
}

uint64_t TrixPlayer::HandBits::SuitPlaces(CardSuit suit) const {
    const auto s = static_cast<size_t>(suit);
    // A suit outside the table, such as one not set, has no places.
    return s < suits.size() ? suits[s] : 0;
}

uint64_t TrixPlayer::HandBits::PlacesOf(uint64_t cardBits) const {
    uint64_t at = 0;
    // Masking with heldCards drops cards whose table entry may be stale. Each turn then removes
    // the lowest bit, so the loop runs once per held card.
    for (uint64_t bits = cardBits & heldCards; bits != 0; bits &= bits - 1)
        at |= uint64_t{1} << PlaceOf(bits);
    return at;
}

void TrixPlayer::HandBits::Append(const std::vector<Card>& cards, uint64_t at, CardBundle& into) {
    // Bits are taken from the lowest up, so the cards come out in hand order. No bit may lie
    // beyond the end of the hand.
    for (; at != 0; at &= at - 1) into.push_back(cards[static_cast<size_t>(std::countr_zero(at))]);
}

std::optional<Card> TrixPlayer::HandBits::First(const std::vector<Card>& cards, uint64_t at) {
    // With no bit set, countr_zero would give 64, an index past the hand.
    if (at == 0) return std::nullopt;
    return cards[static_cast<size_t>(std::countr_zero(at))];
}

const TrixPlayer::HandBits* TrixPlayer::ReadHandBits() const {
    // The bits are read again only when the hand's stamp has changed, and a failed read is
    // remembered too, so an unusual hand is not scanned at each question. Played flags are not
    // part of the bits; callers mask them out with Unplayed. The returned pointer is to this
    // seat's own cache, which the next changed hand overwrites.
    if (!bitsRead || readStamp != cards.Stamp()) {
        hasBits = readBits.Read(cards);
        readStamp = cards.Stamp();
        bitsRead = true;
    }
    return hasBits ? &readBits : nullptr;
}

void TrixPlayer::PlayHeldCard(const Card& card) {
    // The hand's bits know the card's place; a hand without them, a card it does not hold or a
    // place without a flag take the plain way, which throws for the last two.
    if (const HandBits* hand = ReadHandBits()) {
        const uint64_t bit = CardBit(card);
        if ((hand->heldCards & bit) != 0) {
            const size_t at = hand->PlaceOf(bit);
            if (at < areCardsPlayed.size()) {
                areCardsPlayed[at] = true;
                return;
            }
        }
    }
    LegacyPlayer::PlayCard(card);
}

bool TrixPlayer::DoIOnlyHaveActionCardsToPlay(bool checkForDiamonds, bool checkForQs, bool checkForK) const {
    // Stays true when there is no card left to visit.
    bool onlyAction = true;
    ForEachCardInHand([&](const Card& card) {
        if (!IsActionCard(card, checkForDiamonds, checkForQs, checkForK)) onlyAction = false;
    });
    return onlyAction;
}

bool TrixPlayer::IsCardTheOnlyPlayableCardOfSuit(const Card& card, CardSuit suitToCheck) const {
    // A card of another suit or one already played fails at once; otherwise the card itself is
    // among those counted, so a count of 1 means it stands alone.
    if (card.Suit != suitToCheck || IsCardPlayed(card)) return false;
    size_t ofSuit = 0;
    ForEachCardInHand([&](const Card& c) { ofSuit += c.Suit == suitToCheck ? 1 : 0; });
    return ofSuit == 1;
}

bool TrixPlayer::IsCardPlayble(const Card& card, CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                               const TrixOptions& options, const std::vector<Domains>& currentDomains) const {
    return IsCardPlayble(
        card, TrickRules(*this, eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains));
}

bool TrixPlayer::IsCardPlayble(const Card& card, const TrickRules& rules) const {
    // A card this seat does not hold is never playable for it.
    if (IndexInHand(card) < 0 || IsCardPlayed(card)) return false;
    return IsUnplayedCardPlayble(card, rules);
}

// The single-card form of PlayableOf. The card must be held and unplayed, since the counts it is
// compared with include it.
bool TrixPlayer::IsUnplayedCardPlayble(const Card& card, const TrickRules& rules) const {
    const bool d = rules.d;
    const bool q = rules.q;
    const bool k = rules.k;
    const bool isAction = (d && card.Suit == CardSuit::Diamonds) || (q && card.Rank == CardRank::Queen) ||
                          (k && card == KingOfHearts);
    // Steps 2.2 and 2.3, shared by leading and discarding.
    auto freeOrOnlyActionCards = [&] {
        if (!(d || q || k) || !rules.restricted) return true;
        if (isAction) return rules.OnlyActionCards();
        return true;
    };

    if (rules.eatSuit == CardSuit::NotSet) {
        // Returns before the first-trick rule, so diamonds led under their own contract are judged
        // by breaking alone: with them unbroken, a hand of one diamond and one club may lead only
        // the club.
        if (card.Suit == CardSuit::Diamonds && rules.breakingDiamonds && d)
            return rules.areDiamondsBroken || rules.OnlyDiamonds();
        return freeOrOnlyActionCards();
    }
    if (card.Suit == rules.eatSuit) {
        if (!(q || k) || !rules.restricted) return true;
        // The card is held and unplayed, so it is the only one of its suit when the count is 1.
        if ((q && card.Rank == CardRank::Queen) || (k && card == KingOfHearts))
            return rules.Counts().ofLedSuit == 1;
        return true;
    }
    // Any card of the led suit still in hand rules out the other suits, so the discard rule is
    // reached only by a hand that cannot follow.
    if (rules.Counts().ofLedSuit > 0) return false;
    return freeOrOnlyActionCards();
}

CardBundle TrixPlayer::GetPlayableCards(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                                        const TrixOptions& options,
                                        const std::vector<Domains>& currentDomains) const {
    CardBundle playable(static_cast<int>(cards.size()));
    GetPlayableCards(eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains, playable);
    return playable;
}

void TrixPlayer::GetPlayableCards(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                                  const TrixOptions& options, const std::vector<Domains>& currentDomains,
                                  CardBundle& playable) const {
    const TrickRules rules(*this, eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains);
    RequireFlagsForHand();
    // The caller's list is reused from turn to turn, so earlier cards must go first on both paths.
    playable.clear();
    if (const HandBits* hand = ReadHandBits()) {
        HandBits::Append(cards, rules.PlayableOf(*hand, hand->Unplayed(areCardsPlayed)), playable);
        return;
    }
    // One pass takes the counts and the held, unplayed cards; `playable` holds them until the
    // rules have thinned it. A card's flag is the flag of its first copy in the hand.
    UnplayedCounts counts;
    uint64_t seen = 0;
    uint64_t playedFirstCopy = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        const Card& card = cards[i];
        const uint64_t bit = CardBit(card);
        // A card without a bit cannot be marked in seen, so its first copy is found by searching
        // the hand.
        const bool firstCopy = bit == 0 ? IndexInHand(card) == static_cast<int32_t>(i) : (seen & bit) == 0;
        seen |= bit;
        if (areCardsPlayed[i]) {
            if (firstCopy) playedFirstCopy |= bit;
            continue;
        }
        counts.Add(card, rules);
        if (bit == 0 ? !IsCardPlayed(card) : (playedFirstCopy & bit) == 0) playable.push_back(card);
    }
    // Handing over the finished counts saves Counts() a second pass. They must be complete before
    // the erase, because each card is judged against the whole hand.
    rules.counts = counts;
    std::erase_if(playable, [&](const Card& card) { return !IsUnplayedCardPlayble(card, rules); });
}

std::optional<uint64_t> TrixPlayer::PlayablePlaces(CardSuit eatSuit, bool isFirstRound,
                                                   bool areDiamondsBroken, const TrixOptions& options,
                                                   const std::vector<Domains>& currentDomains) const {
    RequireFlagsForHand();
    const HandBits* hand = ReadHandBits();
    // Empty means that the hand has no bits and the caller must use the card lists; a value of 0
    // means that nothing is playable.
    if (hand == nullptr) return std::nullopt;
    const TrickRules rules(*this, eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains);
    return rules.PlayableOf(*hand, hand->Unplayed(areCardsPlayed));
}

// Expects places worked out for the present hand, as PlayablePlaces gives them; after the hand
// changes the same bits would pick other cards.
void TrixPlayer::CardsAt(uint64_t places, CardBundle& into) const {
    into.clear();
    HandBits::Append(cards, places, into);
}

std::optional<Card> TrixPlayer::FirstPlayableCard(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                                                  const TrixOptions& options,
                                                  const std::vector<Domains>& currentDomains) const {
    RequireFlagsForHand();
    if (const HandBits* hand = ReadHandBits()) {
        const TrickRules rules(*this, eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains);
        return HandBits::First(cards, rules.PlayableOf(*hand, hand->Unplayed(areCardsPlayed)));
    }
    // The slow path builds the full list to take its front. Both paths keep hand order, so they
    // pick the same card.
    CardBundle playable = GetPlayableCards(eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains);
    if (playable.empty()) return std::nullopt;
    return playable.front();
}

std::vector<int32_t> TrixPlayer::GetPlayableCardIndexes(CardSuit eatSuit, bool isFirstRound,
                                                        bool areDiamondsBroken, const TrixOptions& options,
                                                        const std::vector<Domains>& currentDomains) const {
    std::vector<int32_t> indexes;
    for (const Card& card :
         GetPlayableCards(eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains))
        indexes.push_back(IndexInHand(card));
    return indexes;
}

Card TrixPlayer::ForcePlayCard(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                               const TrixOptions& options, const std::vector<Domains>& currentDomains) const {
    const std::optional<Card> first =
        FirstPlayableCard(eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains);
    // For a trick turn an empty answer is treated as a broken state, whereas the layout form of
    // ForcePlayCard returns an empty value.
    if (!first) throw std::logic_error("seat " + ToString() + " has no card to play");
    return *first;
}

int32_t TrixPlayer::ForcePlayCardIndex(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                                       const TrixOptions& options,
                                       const std::vector<Domains>& currentDomains) const {
    return IndexInHand(ForcePlayCard(eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains));
}

// Relies on the column being sorted, so only its two ends matter: a column of ranks 9 to 11 takes
// rank 8 or 12. An empty column takes the starter alone.
bool TrixPlayer::IsCardPlayble(const Card& card, const std::vector<Card>& pileCards, CardRank starterCard) {
    const auto rank = static_cast<int32_t>(card.Rank);
    if (pileCards.empty()) return card.Rank == starterCard;
    return static_cast<int32_t>(pileCards.front().Rank) == rank + 1 ||
           rank == static_cast<int32_t>(pileCards.back().Rank) + 1;
}

bool TrixPlayer::IsCardPlayble(const Card& card, const TrixPile& pile, CardRank starterCard) const {
    const std::vector<Card>* column = pile.Column(card.Suit);
    // A joker has no column and so can never be laid.
    if (column == nullptr) return false;
    return IsCardPlayble(card, *column, starterCard);
}

namespace {

// The cards each column takes now, as card bits: the starter on an empty column, else the ranks
// just below and just above it. A joker has no column. The layout keeps the neighbours of its
// columns, so a Trix turn only adds the starter to the empty ones.
uint64_t LayoutBits(const TrixPile& pile, CardRank starterCard) {
    // By a mask of suits, the bit of rank 0 in each of them.
    static constexpr std::array<uint64_t, 16> RankZeroOf = [] {
        // Mask 0b0101 becomes bits 0 and 26, rank 0 of suits 0 and 2.
        std::array<uint64_t, 16> spread{};
        for (uint32_t mask = 0; mask < 16; ++mask)
            for (uint32_t suit = 0; suit < 4; ++suit)
                if ((mask >> suit) & 1) spread[mask] |= uint64_t{1} << (13 * suit);
        return spread;
    }();
    const auto starter = static_cast<uint32_t>(starterCard);
    // Shifting by the starter moves every rank-0 bit to that rank at once: with starter 9, bits 0
    // and 26 become 9 and 35. A starter of 13 or more would spill into the next suit, so it adds
    // nothing.
    const uint64_t starters = starter < 13 ? RankZeroOf[pile.EmptyColumns() & 0xF] << starter : 0;
    return pile.NextToColumns() | starters;
}

}  // namespace

CardBundle TrixPlayer::GetPlayableCards(const TrixPile& pile, CardRank starterCard) const {
    CardBundle playable;
    GetPlayableCards(pile, starterCard, playable);
    return playable;
}

void TrixPlayer::GetPlayableCards(const TrixPile& pile, CardRank starterCard, CardBundle& playable) const {
    RequireFlagsForHand();
    playable.clear();
    if (const HandBits* hand = ReadHandBits()) {
        // The layout's answer is in card bits, so PlacesOf translates it to places before it can
        // be combined with the unplayed mask. Appending then keeps hand order.
        HandBits::Append(
            cards, hand->Unplayed(areCardsPlayed) & hand->PlacesOf(LayoutBits(pile, starterCard)), playable);
        return;
    }
    // For hands without bits each card is tested against its own column, the same rule that
    // LayoutBits applies to all columns together.
    ForEachCardInHand([&](const Card& card) {
        if (IsCardPlayble(card, pile, starterCard)) playable.push_back(card);
    });
}

std::vector<int32_t> TrixPlayer::GetPlayableCardIndexes(const TrixPile& pile, CardRank starterCard) const {
    std::vector<int32_t> indexes;
    for (const Card& card : GetPlayableCards(pile, starterCard)) indexes.push_back(IndexInHand(card));
    return indexes;
}

std::optional<uint64_t> TrixPlayer::PlayablePlaces(const TrixPile& pile, CardRank starterCard) const {
    RequireFlagsForHand();
    const HandBits* hand = ReadHandBits();
    // As in the trick form, empty stands for a hand without bits, while 0 stands for a turn on
    // which no card fits.
    if (hand == nullptr) return std::nullopt;
    return hand->Unplayed(areCardsPlayed) & hand->PlacesOf(LayoutBits(pile, starterCard));
}

std::optional<Card> TrixPlayer::ForcePlayCard(const TrixPile& pile, CardRank starterCard) const {
    RequireFlagsForHand();
    if (const HandBits* hand = ReadHandBits())
        return HandBits::First(
            cards, hand->Unplayed(areCardsPlayed) & hand->PlacesOf(LayoutBits(pile, starterCard)));
    CardBundle playable = GetPlayableCards(pile, starterCard);
    // Nothing to lay is an ordinary result here, so it is returned as empty rather than thrown.
    if (playable.empty()) return std::nullopt;
    return playable.front();
}

int32_t TrixPlayer::ForcePlayCardIndex(const TrixPile& pile, CardRank starterCard) const {
    std::optional<Card> card = ForcePlayCard(pile, starterCard);
    // Passes the empty result on as -1, so callers must test it before indexing the hand.
    return card ? IndexInHand(*card) : -1;
}

}  // namespace oudiro
