// Where the settings bundle sends its users: the product's web page, the maker's social profile,
// support mail, the known-issues list, the package manager and the App Store. One place for every
// address and package identifier, so a move of the maker's site is a change of this file alone.
//
// The URL schemes of the social clients and of the package manager ("cydia://package/") belong to
// those apps and are fixed where they are used.
#pragma once

#include <string>

namespace BundleSettings {

// The product's web page on the maker's site.
inline constexpr const char* kProductPage = "https://www.example.com/zentak.html";
// The maker's social profile on the web; the handle is appended as its last path component.
inline constexpr const char* kSocialProfile = "https://social.example.org/";
inline constexpr const char* kSocialHandle = "Pellworth";
// Where support mail goes.
inline constexpr const char* kSupportAddress = "support@example.com";
// The known-issues list: a property-list dictionary whose "issues" string is shown as it stands.
inline constexpr const char* kKnownIssuesList = "https://www.example.com/zentak/known-issues.plist";
// The package manager's web site, whose "/package/ID/" pages the share sheet links to.
inline constexpr const char* kPackageManagerSite = "https://packages.example.org";

// Package identifiers in the package manager.
inline constexpr const char* kZentakPackage = "com.pellworth.zentak";
inline constexpr const char* kBindlePackage = "com.pellworth.bindle";
inline constexpr const char* kDawnpanePackage = "com.pellworth.dawnpane";
inline constexpr const char* kPenpassPackage = "com.pellworth.penpass";
inline constexpr const char* kBrightbarPackage = "com.pellworth.brightbar";

// App Store pages of the maker's notes app and car game.
inline constexpr const char* kPagewellStorePage = "https://apps.example.com/app/pagewell/id1000000001";
inline constexpr const char* kLaneRushStorePage = "https://apps.example.com/app/lane-rush/id1000000002";

// The product's page on the package manager's web site, for the share sheet.
inline std::string sharedProductPage() {
  return std::string(kPackageManagerSite) + "/package/" + kZentakPackage + "/";
}

}  // namespace BundleSettings
