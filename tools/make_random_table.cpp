// Writes src/lib/utils/math_pseudo_random_table.cpp: the 5000 numerators (value = n / 2^31) of
// the seeded sequence behind every story level and World Cup draw.
//
// Run once; the committed table is the truth from then on. Level seeds in the level data were
// chosen against it, so regenerating it with other rules would silently change every stored
// level. The unit tests hold a checksum of the committed numerators to catch that.
//
// The pinned entries are the ones the game's data was made with; the rest come from a plain
// 64-bit LCG written here (std::random distributions differ between library versions), drawn in
// index order. The LCG's seed is stepped from kFirstSeed until the table is spread as required:
// every tenth of (0, 1) holds 468..527 entries and the mean rounds to 0.4958.
//
// Usage: tool_make_random_table [output path]
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 5000;
constexpr std::uint64_t kDenominator = std::uint64_t{1} << 31;
constexpr std::uint64_t kFirstSeed = 20140612;

struct Pin {
    int index;
    std::uint32_t numerator;
};

// Exact numerators of the values the level data was made with.
constexpr Pin kPins[] = {
    {0, 265556622},     // 0.12365943845361471
    {1, 999408227},     // 0.4653857215307653
    {2, 318157392},     // 0.14815358072519302
    {3, 679289289},     // 0.3163187247700989
    {4, 429735697},     // 0.20011127786710858
    {5, 19988149},      // 0.009307707194238901
    {83, 2147280863},   // 0.9999055708758533, the largest entry
    {1791, 299061},     // 0.0001392611302435398, the smallest entry
    {4999, 555242421},  // 0.2585549005307257
};
constexpr std::uint32_t kSmallest = 299061;
constexpr std::uint32_t kLargest = 2147280863;

class Lcg {
public:
    explicit Lcg(std::uint64_t seed) : m_state(seed) {}
    // The top 31 bits of the next state: a candidate numerator in [0, 2^31).
    std::uint32_t next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33);
    }

private:
    std::uint64_t m_state;
};

std::vector<std::uint32_t> buildTable(std::uint64_t seed) {
    std::vector<std::uint32_t> table(kSize, 0);
    std::set<std::uint32_t> used;
    for (const Pin& pin : kPins) {
        table[pin.index] = pin.numerator;
        used.insert(pin.numerator);
    }
    Lcg lcg(seed);
    for (int i = 0; i < kSize; ++i) {
        if (table[i] != 0) continue;
        std::uint32_t n = 0;
        do {
            n = lcg.next();
        } while (n <= kSmallest || n >= kLargest || used.count(n) != 0);
        table[i] = n;
        used.insert(n);
    }
    return table;
}

bool spreadIsGood(const std::vector<std::uint32_t>& table) {
    int tenths[10] = {};
    std::uint64_t sum = 0;
    for (std::uint32_t n : table) {
        ++tenths[(std::uint64_t{n} * 10) / kDenominator];
        sum += n;
    }
    for (int count : tenths) {
        if (count < 468 || count > 527) return false;
    }
    const double mean = static_cast<double>(sum) / kSize / static_cast<double>(kDenominator);
    return mean >= 0.49575 && mean < 0.49585;
}

bool writeTable(const std::string& path, const std::vector<std::uint32_t>& table, std::uint64_t seed) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << "// The seeded sequence's table: entry i is kPseudoRandomNumerators[i] / 2^31.\n"
           "// Written once by tools/make_random_table.cpp (LCG seed "
        << seed
        << ") and frozen:\n"
           "// story levels are stored as seeds into this table, so editing any entry changes them.\n"
           "#include \"lib/utils/math_pseudo_random_table.hpp\"\n"
           "\n"
           "namespace lib::detail {\n"
           "\n"
           "// clang-format off\n"
           "const std::array<std::uint32_t, kPseudoRandomTableSize> kPseudoRandomNumerators = {\n";
    for (int i = 0; i < kSize; i += 8) {
        out << "   ";
        for (int j = i; j < i + 8 && j < kSize; ++j) out << ' ' << table[j] << ',';
        out << '\n';
    }
    out << "};\n"
           "// clang-format on\n"
           "\n"
           "}  // namespace lib::detail\n";
    return static_cast<bool>(out.flush());
}

}

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "src/lib/utils/math_pseudo_random_table.cpp";
    for (std::uint64_t seed = kFirstSeed; seed < kFirstSeed + 100000; ++seed) {
        const std::vector<std::uint32_t> table = buildTable(seed);
        if (!spreadIsGood(table)) continue;
        if (!writeTable(path, table, seed)) {
            std::cerr << "cannot write " << path << '\n';
            return 1;
        }
        std::cout << "wrote " << path << " (LCG seed " << seed << ")\n";
        return 0;
    }
    std::cerr << "no seed gave an even spread\n";
    return 1;
}
