#include <gtest/gtest.h>

#include "NodeTable.h"
#include "ai/DeclareSelector.h"

namespace oudiro {
namespace {

using Ai::DeclareOption;
using nodetest::Node;
using nodetest::NodeTable;

struct SelectorCase {
    const char* selector;
    const char* dealt;
    std::vector<DeclareOption> expected;
};

TEST(DeclareSelectors, Table) {
    const SelectorCase cases[] = {
        // Four hearts and a singleton club, with or without the king itself (the record refuses it then).
        {"KingDeclareSelector", "2H 3H 4H 5H 2C 2S 3S 4S 5S 2D 3D 4D 5D", {DeclareOption::KingHearts}},
        {"KingDeclareSelector", "2H 3H 4H KH 2C 2S 3S 4S 5S 2D 3D 4D 5D", {DeclareOption::KingHearts}},
        {"KingDeclareSelector", "KH 3H 4H 5H 2C 3C 2S 3S 4S 2D 3D 4D 5D", {DeclareOption::KingHearts}},
        {"KingDeclareSelector", "2H 3H 4H 5H 2S 3S 4S 2D 3D 4D 2C 3C 4C", {}},
        {"KingDeclareSelector", "KH 3H 4H 2S 3S 4S 5S 6S 2D 3D 4D 5D 6D", {}},
        // The queen of spades among five spades, and a void in diamonds.
        {"QueenDeclareSelector", "QS 2S 3S 4S 5S 2C 3C 4C 5C 2H 3H 4H 5H", {DeclareOption::QueenSpades}},
        // Shortest suit a doubleton: nothing.
        {"QueenDeclareSelector", "QS 2S 3S 4S 5S 2C 3C 4C 5C 2H 3H 2D 3D", {}},
        {"QueenDeclareSelector", "QS 2S 3S 2C 3C 4C 5C 6C 2H 3H 4H 5H 2D", {}},
        // Several queens come out in the order Spades, Diamonds, Clubs, Hearts.
        {"QueenDeclareSelector",
         "QH 2H 3H 4H QS 2S 3S 4S 2D 3D 4D 5D 2C",
         {DeclareOption::QueenSpades, DeclareOption::QueenHearts}},
        {"QueenDeclareSelector",
         "QC 2C 3C 4C QD 2D 3D 4D 5D 2H 3H 4H 5H",
         {DeclareOption::QueenDiamonds, DeclareOption::QueenClubs}},
        {"TrixDeclareSelector", "QH 2H 3H 4H QS 2S 3S 4S 2D 3D 4D 5D 2C", {}},
        {"EmptyDeclareSelector", "KH 2H 3H 4H QS 2S 3S 4S 2D 3D 4D 5D 2C", {}},
    };
    for (const SelectorCase& c : cases) {
        NodeTable table;
        table.Deal(c.dealt);
        // The dealt hand decides, not what is left of it.
        table.ai->currentDeck.ReconstructDeck({});
        const auto selector = Node<DeclareSelector>(std::string(R"({"$class": ")") + c.selector + "\"}");
        EXPECT_EQ(selector->GetDeclare(*table.ai), c.expected) << c.selector << " [" << c.dealt << "]";
    }
}

}  // namespace
}  // namespace oudiro
