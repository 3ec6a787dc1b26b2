/*
 * Defines four square pictures as text and registers each under its bitmap id in the platform's
 * bitmap resource table, in text format. Each string is its rows joined together, so its length
 * must be the side squared.
 */
#include "resources/diary_bitmaps.h"

#include <string_view>

#include "platform/bitmap_resources.h"

namespace {

// Rows from the top, '#' black and '.' white, one string literal per row.
constexpr std::string_view kMarkPredicted =
    ".........."
    ".........."
    ".........."
    ".........."
    ".........."
    ".....#..#."
    ".......#.."
    "......#..."
    ".....#..#."
    "..........";

constexpr std::string_view kDrop =
    ".....#......"
    ".....#......"
    ".....##....."
    ".....##....."
    "....##.#...."
    "...###.##..."
    "...###..#..."
    "..####...#.."
    "..#####.##.."
    "...######..."
    "...######..."
    "....####....";

constexpr std::string_view kMarkDiscarded =
    ".........."
    ".........."
    ".........."
    ".........."
    ".##......."
    ".#........"
    ".##.##.##."
    ".#..#..#.."
    ".##.#..#.."
    "..........";

constexpr std::string_view kNote =
    "............"
    "..######...."
    "..#...#.#..."
    "..#...#..#.."
    "..#...####.."
    "..#......#.."
    "..#.####.#.."
    "..#......#.."
    "..#.####.#.."
    "..#......#.."
    "..########.."
    "............";

// Width and height are both side; the length is passed because a string_view need not end in a
// null character.
void Register(UINT id, int side, std::string_view rows) {
  platform::RegisterBitmapResource({id, platform::BitmapFormat::Text, side, side, rows.data(), rows.size()});
}

// A string with a wrong length would shift every row after the error, so the sizes are checked at
// compile time.
static_assert(kMarkPredicted.size() == 10 * 10 && kMarkDiscarded.size() == 10 * 10);
static_assert(kDrop.size() == 12 * 12 && kNote.size() == 12 * 12);

}  // namespace

// Ten-pixel pictures are the marks, twelve-pixel ones are the drop and note.
void RegisterDiaryBitmaps() {
  Register(IDB_MARK_PREDICTED, 10, kMarkPredicted);
  Register(IDB_DROP, 12, kDrop);
  Register(IDB_MARK_DISCARDED, 10, kMarkDiscarded);
  Register(IDB_NOTE, 12, kNote);
}
