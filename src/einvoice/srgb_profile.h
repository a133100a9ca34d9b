#pragma once
// The sRGB colour profile (ICC) of the PDF/A output intent.
namespace einvoice {
extern const unsigned char SRGB_PROFILE[];
extern const unsigned long SRGB_PROFILE_SIZE;
}  // namespace einvoice
