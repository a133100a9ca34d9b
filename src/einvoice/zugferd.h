#pragma once
// ZUGFeRD / Factur-X: the invoice's PDF turned into a PDF/A-3 with the CII
// XML embedded as "factur-x.xml" (relationship "Alternative", named in the
// catalogue's associated files), the XMP metadata that declares the PDF/A
// part and the Factur-X extension, and an sRGB output intent.
#include <string>

namespace einvoice {

inline constexpr const char* FACTURX_FILE_NAME = "factur-x.xml";

// `pdf` the PDF as rendered, `xml` the CII document; the result in `out`.
// 0, or -1 when the PDF could not be read or written (`error` says why).
int embed_facturx(const std::string& pdf, const std::string& xml, const std::string& title, std::string& out,
                  std::string& error);

// The embedded "factur-x.xml" of a PDF (empty when it has none).
std::string extract_facturx(const std::string& pdf);

}  // namespace einvoice
