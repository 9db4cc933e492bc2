// Who makes Tackbloom and where its home page is.
#pragma once

namespace tb::vendor {
inline constexpr const char* name = "Larkspur Softworks";
inline constexpr const char* host = "www.larkspursoft.example";
inline constexpr const char* homePage = "http://www.larkspursoft.example/home.html?fn";
} // namespace tb::vendor
