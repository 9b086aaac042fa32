#pragma once
// The products of the line, by the keys of the command line and by the
// names every text gives them: the plan grids, the logbook, the projection.
// In the separate Macro mode the two Macro rows are two products, N+К and
// P+К; in the other modes the one Macro product is dosed by one row.
//
//   productKey(Product::MacroNK)   -> "macro-nk"
//   productName(Product::FeMn)     -> "ZEL Fe+Mn"

#include <array>
#include <optional>
#include <string_view>

namespace zel {

enum class Product { Macro, MacroNK, MacroPK, FeMn, Antistress, Micro };
inline constexpr std::array<Product, 6> kProducts = {Product::Macro,      Product::MacroNK,
                                                     Product::MacroPK,    Product::FeMn,
                                                     Product::Antistress, Product::Micro};

inline constexpr std::array<std::string_view, kProducts.size()> kProductKeys = {
    "macro", "macro-nk", "macro-pk", "femn", "antistress", "micro"};
inline constexpr std::array<std::u16string_view, kProducts.size()> kProductNames = {
    u"ZEL Macro", u"Zel Macro N+\u041A", u"Zel Macro P+\u041A",
    u"ZEL Fe+Mn", u"ZEL Antistress",     u"ZEL Micro"};

constexpr std::string_view productKey(Product p) {
    return kProductKeys[static_cast<std::size_t>(p)];
}
constexpr std::u16string_view productName(Product p) {
    return kProductNames[static_cast<std::size_t>(p)];
}
std::optional<Product> productFromKey(std::string_view key);

}  // namespace zel
