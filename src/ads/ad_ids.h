// SPDX-License-Identifier: MIT
#pragma once
// The ad networks' ids. The offline networks serve the game's own house ads for any id; these
// name the game's placements so that each request says what it is for.
namespace irorov::ad_ids {

inline constexpr const char* kGoogleAppId = "irorov-house~app";
inline constexpr const char* kGoogleBanner = "irorov-house/banner";
inline constexpr const char* kGoogleInterstitial = "irorov-house/interstitial";
inline constexpr const char* kAudienceBanner = "irorov-house_banner";
inline constexpr const char* kAudienceInterstitial = "irorov-house_interstitial";

}  // namespace irorov::ad_ids
