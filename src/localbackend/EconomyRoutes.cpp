/*
 * Serves the HTTP routes for the store, gem conversion, refunds, venues and matches, with
 * AddEconomyRoutes at the bottom binding paths to handlers. A handler reads its input from
 * RouteContext, looks up JSON records in the catalog, moves coins and gems through ChangeBalance
 * and answers in JSON. A match runs in two steps that share the games table: StartPlayer charges
 * the entry and inserts a row for venue, seed and user, and EndPlayer pays out only while that row
 * is still open. Handlers that change several tables hold a StoreTransaction and call Commit
 * before they report success.
 */
#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

namespace {

// The product type that RefundBackgrounds gives money back for; it is compared with the result of
// TypeOf.
constexpr int64_t Background = 2;
// Caps the user_ids, match_result and user_data lists: 100 entries pass, 101 are refused.
constexpr size_t MaxPlayersPerPost = 100;

// Reads an integer member leniently: a record that is no object, a missing key and a value such as
// "5" or 5.0 all give 0. Callers therefore cannot tell an absent price, level or reward from a
// zero one.
int64_t Int(const Json& record, const char* key) {
    if (record.is_object() && record.contains(key) && record[key].is_number_integer())
        return record[key].get<int64_t>();
    return 0;
}

// The type may be stored as a plain integer or as a URL that ends up as an id through UrlToID. A
// missing or unreadable type gives 0, which never equals Background.
int64_t TypeOf(const Json& product) {
    if (!product.contains("type")) return 0;
    if (product["type"].is_string()) return UrlToID(product["type"].get<std::string>()).value_or(0);
    return Int(product, "type");
}

// The coin price after the discount, as the client computes it (single precision, truncated).
int64_t CoinPrice(const Json& product) {
    int64_t price = Int(product, "price_in_coins");
    // With a price of 99 and a discount of 25 the reduction is 24.75, cut to 24, so the player
    // pays 75. Changing the arithmetic to double or rounding the result could shift the price by a
    // coin from what the client shows. A missing discount reads as 0 and leaves the full price.
    float off = static_cast<float>(Int(product, "discount")) / 100.0f * static_cast<float>(price);
    return price - static_cast<int64_t>(off);
}

// The status member is set last, so it replaces any status that a caller puts in extra.
HttpResponse Ok(int status = 200, Json extra = Json::object()) {
    extra["status"] = "OK";
    return HttpResponse::FromJson(status, extra);
}

// Runs all checks before any money moves, then takes the price and records the ownership inside
// one transaction. An unreadable request gives 400, and an unknown product or a missing profile
// gives 404.
HttpResponse Purchase(RouteContext& ctx) {
    auto url = ctx.BodyText("product");
    auto currency = ctx.BodyText("currency");
    auto id = url ? UrlToID(*url) : std::nullopt;
    if (!id) return HttpResponse::FieldError(400, "product", "Invalid product.");
    if (!currency || (*currency != "GEMS" && *currency != "COINS")) {
        return HttpResponse::FieldError(400, "currency", "Currency must be GEMS or COINS.");
    }
    auto product = CatalogRecord(ctx, "products", *id);
    if (!product) return HttpResponse::Error(404, "Product not found.");
    int64_t user = ctx.UserID();
    // A repeated purchase stops here, before the balance is touched, so a player does not pay
    // twice for a product already in owned.
    if (ctx.store.QueryOne("SELECT 1 FROM owned WHERE user_id = ? AND product_id = ?", {user, *id})) {
        return HttpResponse::Error(400, "Product already purchased.");
    }
    // The dates are compared as text, so available_from and available_to must have the same
    // fixed-width layout as NowText for the order to follow time. Both ends are inclusive, and a
    // product without a string in one of these members has no limit on that side.
    std::string now = ctx.NowText();
    if (product->contains("available_from") && (*product)["available_from"].is_string() &&
        now < (*product)["available_from"].get<std::string>()) {
        return HttpResponse::Error(400, "Product is not available.");
    }
    if (product->contains("available_to") && (*product)["available_to"].is_string() &&
        now > (*product)["available_to"].get<std::string>()) {
        return HttpResponse::Error(400, "Product is not available.");
    }
    auto profile = ctx.store.QueryOne("SELECT xp FROM profiles WHERE user_id = ?", {user});
    if (!profile) return HttpResponse::Error(404, "Not found.");
    if (LevelForXp(ctx, profile->Int("xp")) < Int(*product, "minimum_level")) {
        return HttpResponse::Error(400, "Level is too low for this product.");
    }
    bool gems = *currency == "GEMS";
    // The discount applies to coins only; the gem price is taken as it stands in the catalog.
    int64_t price = gems ? Int(*product, "price_in_gems") : CoinPrice(*product);
    // A zero price is refused only when the other currency has a price. With 50 gems and 0 coins,
    // COINS gets the error and GEMS pays 50; with both at 0 the product is free in either
    // currency.
    if (price <= 0 && (gems ? Int(*product, "price_in_coins") > 0 : Int(*product, "price_in_gems") > 0)) {
        return HttpResponse::Error(400,
                                   gems ? "Product is not sold for gems." : "Product is not sold for coins.");
    }
    // The charge and the owned row belong together, so both happen before Commit, and every error
    // return from here on leaves without a successful Commit.
    StoreTransaction tx(ctx.store);
    // ChangeBalance takes the coin change first and the gem change second; negative amounts are
    // deductions. A false result is reported to the player as too little of the chosen currency.
    if (!ChangeBalance(ctx.store, user, gems ? 0 : -price, gems ? -price : 0)) {
        return HttpResponse::Error(
            400, gems ? "profile doesn't have enough gems" : "profile doesn't have enough coins");
    }
    if (!ctx.store.Exec("INSERT INTO owned (user_id, product_id) VALUES (?, ?)", {user, *id}) ||
        !tx.Commit()) {
        return HttpResponse::Error(500, "ServerError");
    }
    return Ok(201, Json{{"product", (*product)["url"]}, {"currency", *currency}, {"price", price}});
}

// Looks up the exchange rate in the catalog by id, so the client names a conversion but cannot
// supply the amounts. Both sides of the exchange go into a single ChangeBalance call.
HttpResponse ConvertGems(RouteContext& ctx) {
    auto text = ctx.BodyText("gemtocoin");
    auto id = text ? UrlToID(*text) : std::nullopt;
    if (!id) return HttpResponse::FieldError(400, "gemtocoin", "Invalid conversion.");
    auto row = CatalogRecord(ctx, "gemtocoin", *id);
    if (!row) return HttpResponse::Error(404, "Conversion not found.");
    int64_t gems = Int(*row, "gem_amount"), coins = Int(*row, "coin_amount");
    // A missing gem_amount reads as 0 and is refused here. A negative one would turn the deduction
    // below into a gift of gems.
    if (gems <= 0 || coins < 0) return HttpResponse::Error(400, "Invalid conversion.");
    if (!ChangeBalance(ctx.store, ctx.UserID(), coins, -gems)) {
        return HttpResponse::Error(400, "profile doesn't have enough gems");
    }
    // Both numbers are balance changes, so the gems are negative: 10 gems for 500 coins answers
    // coins 500 and gems -10.
    return Ok(200, Json{{"coins", coins}, {"gems", -gems}});
}

// Walks through everything the player owns, deletes the backgrounds and adds up their value, then
// credits the totals once after the loop. With no backgrounds owned it credits zero and answers
// with an empty refunded list.
HttpResponse RefundBackgrounds(RouteContext& ctx) {
    int64_t user = ctx.UserID();
    StoreTransaction tx(ctx.store);
    Json refunded = Json::array();
    int64_t coins = 0, gems = 0;
    for (const auto& row : ctx.store.Query("SELECT product_id FROM owned WHERE user_id = ?", {user})) {
        auto product = CatalogRecord(ctx, "products", row.Int("product_id"));
        // Products that are gone from the catalog or have another type stay owned and add nothing
        // to the totals.
        if (!product || TypeOf(*product) != Background) continue;
        if (Int(*product, "price_in_gems") > 0) {
            gems += Int(*product, "price_in_gems");
        } else {
            coins += CoinPrice(*product);
        }
        ctx.store.Exec("DELETE FROM owned WHERE user_id = ? AND product_id = ?",
                       {user, row.Int("product_id")});
        refunded.push_back(row.Int("product_id"));
    }
    // The credit comes after the deletions but before Commit, so the removed products and the
    // returned money are committed as one change.
    if (!ChangeBalance(ctx.store, user, coins, gems) || !tx.Commit())
        return HttpResponse::Error(500, "ServerError");
    return Ok(200, Json{{"refunded", refunded}, {"coins", coins}, {"gems", gems}});
}

// Sorts by level and then by coin cost, so level 1 at 500 coins comes before level 2 at 100. The
// stable sort keeps catalog order for ties, and a missing level or cost counts as 0 and sorts to
// the front.
std::vector<Json> Venues(RouteContext& ctx) {
    std::vector<Json> venues = CatalogRecords(ctx, "venues");
    std::stable_sort(venues.begin(), venues.end(), [](const Json& a, const Json& b) {
        return std::pair(Int(a, "level"), Int(a, "cost_in_coins")) <
               std::pair(Int(b, "level"), Int(b, "cost_in_coins"));
    });
    return venues;
}

// Members of a venue that an administrator may set.
const char* const VenueKeys[] = {"name",
                                 "name_en",
                                 "name_ar",
                                 "level",
                                 "cost_in_coins",
                                 "cost_in_gems",
                                 "reward_in_coins",
                                 "reward_in_gems",
                                 "experience",
                                 "team_selection_enabled",
                                 "invite_enabled",
                                 "is_ranked",
                                 "special_venue",
                                 "special_from",
                                 "special_to",
                                 "special_prize_1st",
                                 "special_prize_2nd",
                                 "special_prize_3rd",
                                 "special_winner_1st",
                                 "special_winner_2nd",
                                 "special_winner_3rd",
                                 "version",
                                 "setting",
                                 "reward_in_coins_1st",
                                 "reward_in_coins_2nd",
                                 "reward_in_coins_3rd",
                                 "reward_in_coins_4th",
                                 "reward_in_xp_1st",
                                 "reward_in_xp_2nd",
                                 "reward_in_xp_3rd",
                                 "reward_in_xp_4th"};

// Copies only the listed keys from the body over data, so a request cannot set other members such
// as url. Keys absent from the body keep their value in data, which makes the same function serve
// creation, from an empty object, and partial updates, from the stored one. A key sent as null is
// present and is stored as null.
Json VenueData(const Json& body, Json data) {
    for (const char* key : VenueKeys) {
        if (body.contains(key)) data[key] = body[key];
    }
    return data;
}

HttpResponse PostVenue(RouteContext& ctx) {
    if (!ctx.body.is_object()) return HttpResponse::Error(400, "Expected an object.");
    // An aggregate without GROUP BY yields a row even when there are no venues: MAX is null,
    // COALESCE turns it into 0, and the first id is 1.
    auto next =
        ctx.store.QueryOne("SELECT COALESCE(MAX(id), 0) + 1 AS id FROM catalog WHERE kind = 'venues'");
    int64_t id = next->Int("id");
    ctx.store.Exec("INSERT INTO catalog (kind, id, data) VALUES ('venues', ?, ?)",
                   {id, DumpJson(VenueData(ctx.body, Json::object()))});
    // The answer is read back with CatalogRecord, the lookup that OneOf also uses, rather than
    // echoing the body.
    return HttpResponse::FromJson(201, *CatalogRecord(ctx, "venues", id));
}

HttpResponse PatchVenue(RouteContext& ctx) {
    auto row = ctx.store.QueryOne("SELECT data FROM catalog WHERE kind = 'venues' AND id = ?", {ctx.ids[0]});
    if (!row) return HttpResponse::Error(404, "Not found.");
    if (!ctx.body.is_object()) return HttpResponse::Error(400, "Expected an object.");
    // Merges into the stored data column itself, not into a CatalogRecord result, so that only
    // stored members and the listed keys from the body are written back.
    Json data = VenueData(ctx.body, Json::parse(row->Text("data"), nullptr, false));
    ctx.store.Exec("UPDATE catalog SET data = ? WHERE kind = 'venues' AND id = ?",
                   {DumpJson(data), ctx.ids[0]});
    return HttpResponse::FromJson(200, *CatalogRecord(ctx, "venues", ctx.ids[0]));
}

// Missing text, an unreadable URL and an unknown venue all give nullopt, and both callers answer
// that with 404.
std::optional<Json> VenueFromText(RouteContext& ctx, const std::optional<std::string>& text) {
    auto id = text ? UrlToID(*text) : std::nullopt;
    if (!id) return std::nullopt;
    return CatalogRecord(ctx, "venues", *id);
}

// Whether a player may enter: the account exists, its level reaches the venue's and it can pay.
bool MayEnter(RouteContext& ctx, const Json& venue, int64_t userID) {
    // The join drops users who are not active, so an inactive account and an unknown id both end
    // as no row and false. Nothing is written here, which lets validate-coins use this check
    // alone.
    auto p = ctx.store.QueryOne(
        "SELECT coins, gems, xp FROM profiles JOIN users ON users.id = profiles.user_id "
        "WHERE user_id = ? AND users.is_active = 1",
        {userID});
    if (!p) return false;
    return p->Int("coins") >= Int(venue, "cost_in_coins") && p->Int("gems") >= Int(venue, "cost_in_gems") &&
           LevelForXp(ctx, p->Int("xp")) >= Int(venue, "level");
}

// One entry that is not an integer rejects the whole list. An empty list is accepted and
// duplicates are kept; at a start, a repeated id finds its games row the second time and is not
// charged again.
std::optional<std::vector<int64_t>> UserIDs(const Json& body) {
    if (!body.is_object() || !body.contains("user_ids") || !body["user_ids"].is_array()) return std::nullopt;
    if (body["user_ids"].size() > MaxPlayersPerPost) return std::nullopt;
    std::vector<int64_t> ids;
    for (const auto& id : body["user_ids"]) {
        if (!id.is_number_integer()) return std::nullopt;
        ids.push_back(id.get<int64_t>());
    }
    return ids;
}

// Takes the id from the record's url. It is part of the key of games rows, so start and end must
// derive it in the same way or EndPlayer would not find the match.
int64_t VenueID(const Json& venue) {
    return UrlToID(venue.value("url", "")).value_or(0);
}

// Charges the entry of one player once per match; false when the player may not enter.
bool StartPlayer(RouteContext& ctx, const Json& venue, int64_t seed, int64_t userID) {
    int64_t venueID = VenueID(venue);
    // A repeated start request finds the row and reports success without a second charge.
    if (ctx.store.QueryOne("SELECT 1 FROM games WHERE venue_id = ? AND seed = ? AND user_id = ?",
                           {venueID, seed, userID})) {
        return true;
    }
    if (!MayEnter(ctx, venue, userID)) return false;
    if (!ChangeBalance(ctx.store, userID, -Int(venue, "cost_in_coins"), -Int(venue, "cost_in_gems")))
        return false;
    // This row marks the entry as paid and is what EndPlayer later searches for by the same venue,
    // seed and user.
    return ctx.store.Exec("INSERT INTO games (venue_id, seed, user_id, started_at) VALUES (?, ?, ?, ?)",
                          {venueID, seed, userID, ctx.NowText()});
}

// Suffixes of the reward keys, indexed by place - 1: place 2 reads reward_in_coins_2nd and
// reward_in_xp_2nd.
const char* const Places[] = {"1st", "2nd", "3rd", "4th"};

// Gives the highest rank_level whose rank_score the score reaches, whatever the order of the list.
// With levels 1, 2 and 3 at 0, 100 and 300, a score of 150 gives 2. Without usable rank data, or
// below every threshold, the level is 1.
int64_t RankLevelFor(RouteContext& ctx, int64_t score) {
    int64_t level = 1;
    auto versions = CatalogRecords(ctx, "ranks");
    if (versions.empty() || !versions.front().contains("ranks") || !versions.front()["ranks"].is_array())
        return level;
    for (const auto& rank : versions.front()["ranks"]) {
        if (score >= Int(rank, "rank_score")) level = std::max(level, Int(rank, "rank_level"));
    }
    return level;
}

// Pays one player's result once per match: the venue's reward for the place and the rank change.
bool EndPlayer(RouteContext& ctx, const Json& venue, int64_t seed, int64_t userID, int64_t place,
               int64_t scoreChange) {
    int64_t venueID = VenueID(venue);
    // A match that was never started for this player, or has already ended, returns false before
    // anything is paid, and the callers list the player as failed.
    if (!ctx.store.QueryOne(
            "SELECT 1 FROM games WHERE venue_id = ? AND seed = ? AND user_id = ? AND ended = 0",
            {venueID, seed, userID})) {
        return false;
    }
    int64_t coins = 0, xp = 0;
    // The bounds also guard the index into Places. Any other place earns no coins and no xp, and
    // negative rewards in the catalog count as 0.
    if (place >= 1 && place <= 4) {
        coins =
            std::max<int64_t>(0, Int(venue, fmt::format("reward_in_coins_{}", Places[place - 1]).c_str()));
        xp = std::max<int64_t>(0, Int(venue, fmt::format("reward_in_xp_{}", Places[place - 1]).c_str()));
    }
    if (coins > 0) {
        ctx.store.Exec("INSERT INTO venue_scores (user_id, venue_id, score, at_ms) VALUES (?, ?, ?, ?)",
                       {userID, venueID, coins, ctx.Now()});
    }
    // A limit of 0, also the default passed here, means that xp grows without a cap.
    int64_t maxXp = ConstantInt(ctx, "USER_MAX_XP", 0);
    ChangeBalance(ctx.store, userID, coins, 0);
    // With a cap of 1000, 950 xp plus 100 becomes 1000, while a player already at 1200 stays at
    // 1200 instead of being cut down. The rank score stops at 0: 30 with a change of -50 gives 0.
    // SQL evaluates the right-hand sides on the old row, so the best score must repeat the sum
    // rather than read the new rank_score. Every place other than 1 counts as a loss.
    ctx.store.Exec(
        "UPDATE profiles SET xp = CASE WHEN ? > 0 THEN MIN(xp + ?, MAX(xp, ?)) ELSE xp + ? END, "
        "rank_score = MAX(0, rank_score + ?), wins = wins + ?, losses = losses + ?, "
        "best_rank_score = MAX(best_rank_score, MAX(0, rank_score + ?)) WHERE user_id = ?",
        {maxXp, xp, maxXp, xp, scoreChange, int64_t(place == 1), int64_t(place != 1), scoreChange, userID});
    // The rank level follows the score through the rank structure of the fixtures (its first version).
    auto p =
        ctx.store.QueryOne("SELECT rank_score, best_rank_score FROM profiles WHERE user_id = ?", {userID});
    if (p) {
        // Uses the scores read back after the update. The best level comes from the best score, so
        // a falling score can lower rank_level but leaves best_rank_level alone.
        ctx.store.Exec(
            "UPDATE profiles SET rank_level = ?, best_rank_level = ? WHERE user_id = ?",
            {RankLevelFor(ctx, p->Int("rank_score")), RankLevelFor(ctx, p->Int("best_rank_score")), userID});
    }
    // A player who left the table finished no game.
    if (place >= 1 && place <= 4) CountMatchForMissionSet(ctx, userID, place == 1);
    // Closing the row is what makes the check at the top turn away a second result for the same
    // match.
    return ctx.store.Exec("UPDATE games SET ended = 1 WHERE venue_id = ? AND seed = ? AND user_id = ?",
                          {venueID, seed, userID});
}

// Serves both validate-coins and start-game; only the start charges players and writes rows, but
// seed is required for both.
HttpResponse ValidateOrStart(RouteContext& ctx, bool start) {
    auto venue = VenueFromText(ctx, ctx.BodyText("venue"));
    auto ids = UserIDs(ctx.body);
    auto seed = ctx.BodyInt("seed");
    if (!ids) return HttpResponse::FieldError(400, "user_ids", "A list of user ids is required.");
    if (!seed) return HttpResponse::FieldError(400, "seed", "This field is required.");
    if (!venue) return HttpResponse::Error(404, "Venue not found.");
    StoreTransaction tx(ctx.store);
    Json failed = Json::array();
    for (int64_t id : *ids) {
        // One refused player does not stop the others. If player 7 can pay and player 8 cannot, a
        // start charges 7 and answers 200 with FAILED and 8 in failed_users.
        bool ok = start ? StartPlayer(ctx, *venue, *seed, id) : MayEnter(ctx, *venue, id);
        if (!ok) failed.push_back(id);
    }
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(
        200, Json{{"status", failed.empty() ? "OK" : "FAILED"}, {"failed_users", failed}});
}

HttpResponse EndGame(RouteContext& ctx) {
    auto venue = VenueFromText(ctx, ctx.BodyText("venue"));
    auto seed = ctx.BodyInt("seed");
    if (!seed) return HttpResponse::FieldError(400, "seed", "This field is required.");
    Json results;
    // The results may arrive as a string holding JSON or directly as an array. Parsing runs
    // without exceptions, so broken text gives a discarded value, and a missing member leaves
    // null; both fail the array check below.
    if (auto text = ctx.BodyText("match_result")) {
        results = Json::parse(*text, nullptr, false);
    } else if (ctx.body.is_object() && ctx.body.contains("match_result")) {
        results = ctx.body["match_result"];
    }
    if (!results.is_array() || results.size() > MaxPlayersPerPost) {
        return HttpResponse::FieldError(400, "match_result", "A list of results is required.");
    }
    if (!venue) return HttpResponse::Error(404, "Venue not found.");
    // Every entry is checked before the transaction opens, so one malformed result refuses the
    // whole post with nobody paid. It also lets the loop below read user_id and finish_position
    // without further checks. A score change may be at most 100000 in either direction.
    for (const auto& r : results) {
        if (!r.is_object() || !r.contains("user_id") || !r["user_id"].is_number_integer() ||
            !r.contains("finish_position") || !r["finish_position"].is_number_integer() ||
            std::abs(Member(r, "score_change", int64_t(0))) > 100000) {
            return HttpResponse::FieldError(400, "match_result", "Invalid result.");
        }
    }
    StoreTransaction tx(ctx.store);
    Json failed = Json::array();
    for (const auto& r : results) {
        int64_t user = r["user_id"].get<int64_t>();
        if (!EndPlayer(ctx, *venue, *seed, user, r["finish_position"].get<int64_t>(),
                       Member(r, "score_change", int64_t(0)))) {
            failed.push_back(user);
        }
    }
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(
        200, Json{{"status", failed.empty() ? "OK" : "FAILED"}, {"failed_users", failed}});
}

// Multi-venue posts: one entry per player with the venue the player entered through.
HttpResponse MultiVenue(RouteContext& ctx, bool start) {
    auto seed = ctx.BodyInt("seed");
    if (!seed) return HttpResponse::FieldError(400, "seed", "This field is required.");
    // For a body that is not an object, contains returns false, so no separate type check is
    // needed before the indexing.
    if (!ctx.body.contains("user_data") || !ctx.body["user_data"].is_array() ||
        ctx.body["user_data"].size() > MaxPlayersPerPost) {
        return HttpResponse::FieldError(400, "user_data", "A list of players is required.");
    }
    StoreTransaction tx(ctx.store);
    Json failedUsers = Json::array(), failedVenues = Json::array();
    for (const auto& entry : ctx.body["user_data"]) {
        if (!entry.is_object() || !entry.contains("user_id") || !entry["user_id"].is_number_integer() ||
            !entry.contains("venue_id") || !entry["venue_id"].is_number_integer()) {
            return HttpResponse::FieldError(400, "user_data", "Invalid entry.");
        }
        int64_t user = entry["user_id"].get<int64_t>();
        int64_t venueID = entry["venue_id"].get<int64_t>();
        auto venue = CatalogRecord(ctx, "venues", venueID);
        // An unknown venue puts its id in failed_venues and the player in failed_users, and the
        // remaining entries still run. Two players with the same unknown venue list it twice.
        if (!venue) {
            failedVenues.push_back(venueID);
            failedUsers.push_back(user);
            continue;
        }
        bool ok;
        if (start) {
            ok = StartPlayer(ctx, *venue, *seed, user);
        } else {
            // Win pays the first place, Loss the second; leaving pays nothing.
            int64_t outcome = Member(entry, "outcome", int64_t(99));
            // Place 5 lies outside 1 to 4, so EndPlayer pays no reward and counts no match for
            // missions, yet still records a loss. The default of 99 takes the same path. The score
            // change passed below is 0, so these posts leave the rank score as it is.
            int64_t place = outcome == 0 ? 1 : outcome == 1 ? 2 : 5;
            ok = EndPlayer(ctx, *venue, *seed, user, place, 0);
        }
        if (!ok) failedUsers.push_back(user);
    }
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    bool fine = failedUsers.empty() && failedVenues.empty();
    return HttpResponse::FromJson(200, Json{{"status", fine ? "OK" : "FAILED"},
                                            {"failed_users", failedUsers},
                                            {"failed_venues", failedVenues}});
}

HttpResponse ListOf(RouteContext& ctx, const char* kind) {
    return HttpResponse::FromJson(200, ctx.Page(CatalogRecords(ctx, kind)));
}

// Reads the id from the path, so it may only be bound to a route with an {id} part.
HttpResponse OneOf(RouteContext& ctx, const char* kind) {
    auto record = CatalogRecord(ctx, kind, ctx.ids[0]);
    if (!record) return HttpResponse::Error(404, "Not found.");
    return HttpResponse::FromJson(200, *record);
}

}  // namespace

// Player routes read the catalog or act on the caller's own account through ctx.UserID(). Routes
// that write venues or act on user ids taken from the body require Access::Admin, since those ids
// decide whose balance changes.
void AddEconomyRoutes(Router& r) {
    r.Add("GET", "api/v2/store/product/", Access::Player,
          [](RouteContext& ctx) { return ListOf(ctx, "products"); });
    r.Add("GET", "api/{app}/gemtocoin/", Access::Player,
          [](RouteContext& ctx) { return ListOf(ctx, "gemtocoin"); });
    r.Add("POST", "api/{app}/{app}-purchase/", Access::Player, Purchase);
    r.Add("POST", "api/{app}/convert-gem-to-coin/", Access::Player, ConvertGems);
    r.Add("POST", "api/{app}/refund-backgrounds/", Access::Player, RefundBackgrounds);
    r.Add("GET", "api/v2/{app}/package/", Access::Player,
          [](RouteContext& ctx) { return ListOf(ctx, "packages"); });
    r.Add("GET", "api/{app}/package/", Access::Player,
          [](RouteContext& ctx) { return ListOf(ctx, "packages"); });
    r.Add("GET", "api/{app}/package/{id}/", Access::Player,
          [](RouteContext& ctx) { return OneOf(ctx, "packages"); });
    r.Add("GET", "api/ad/campaign/", Access::Player,
          [](RouteContext& ctx) { return ListOf(ctx, "campaigns"); });

    // Goes through Venues instead of ListOf so that pages are cut from the list sorted by level
    // and cost.
    r.Add("GET", "api/{app}/venue/", Access::Player,
          [](RouteContext& ctx) { return HttpResponse::FromJson(200, ctx.Page(Venues(ctx))); });
    r.Add("GET", "api/{app}/venue/{id}/", Access::Player,
          [](RouteContext& ctx) { return OneOf(ctx, "venues"); });
    r.Add("POST", "api/{app}/venue/", Access::Admin, PostVenue);
    r.Add("PATCH", "api/{app}/venue/{id}/", Access::Admin, PatchVenue);
    r.Add("POST", "api/{app}/validate-coins/", Access::Admin,
          [](RouteContext& ctx) { return ValidateOrStart(ctx, false); });
    r.Add("POST", "api/{app}/start-game/", Access::Admin,
          [](RouteContext& ctx) { return ValidateOrStart(ctx, true); });
    r.Add("POST", "api/{app}/end-game/", Access::Admin, EndGame);
    r.Add("POST", "api/{app}/start-game/multi-venue/", Access::Admin,
          [](RouteContext& ctx) { return MultiVenue(ctx, true); });
    // The flag selects between StartPlayer and EndPlayer, so passing true here would charge
    // entries instead of paying results.
    r.Add("POST", "api/{app}/end-game/multi-venue/", Access::Admin,
          [](RouteContext& ctx) { return MultiVenue(ctx, false); });
}

}  // namespace oudiro::localbackend
