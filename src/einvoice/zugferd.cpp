/*
 * Makes the hybrid invoice with qpdf, in memory from start to end. embed_facturx loads the
 * rendered PDF, attaches the XML, sets the metadata, output intent and document information, and
 * writes the result to a string; extract_facturx finds the XML again under the same file name.
 * Exceptions derived from std::exception end inside both functions: the first turns them into -1
 * and a message, the second into an empty string.
 */
#include "einvoice/zugferd.h"

// Has to stand before the first qpdf header, as the headers evaluate it while they are included.
#define POINTERHOLDER_TRANSITION 4  // std::shared_ptr throughout
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

#include "einvoice/cii_writer.h"
#include "einvoice/srgb_profile.h"

namespace einvoice {

namespace {

// The XMP packet: PDF/A-3B, the document's title, and the Factur-X
// extension schema with its description, as PDF/A requires for
// properties outside the standard schemas.
std::string xmp_packet(const std::string& title) {
  // Escaped in one pass over the characters, so the ampersands that the replacements bring in are
  // not escaped again.
  std::string t = title;
  std::string escaped;
  for (char c : xml_safe_text(t)) {
    switch (c) {
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  // Some values here repeat others and must change with them: the document file name is
  // FACTURX_FILE_NAME, and the producer is the one embed_facturx puts into the document
  // information. Each of the four fx properties also has its entry in the extension schema below;
  // a property without one would break PDF/A conformance.
  return R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:pdfaid="http://www.aiim.org/pdfa/ns/id/">
   <pdfaid:part>3</pdfaid:part>
   <pdfaid:conformance>B</pdfaid:conformance>
  </rdf:Description>
  <rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">)" +
         escaped + R"(</rdf:li></rdf:Alt></dc:title>
  </rdf:Description>
  <rdf:Description rdf:about="" xmlns:pdf="http://ns.adobe.com/pdf/1.3/">
   <pdf:Producer>auftrag</pdf:Producer>
  </rdf:Description>
  <rdf:Description rdf:about="" xmlns:fx="urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#">
   <fx:DocumentType>INVOICE</fx:DocumentType>
   <fx:DocumentFileName>factur-x.xml</fx:DocumentFileName>
   <fx:Version>1.0</fx:Version>
   <fx:ConformanceLevel>EN 16931</fx:ConformanceLevel>
  </rdf:Description>
  <rdf:Description rdf:about="" xmlns:pdfaExtension="http://www.aiim.org/pdfa/ns/extension/"
    xmlns:pdfaSchema="http://www.aiim.org/pdfa/ns/schema#" xmlns:pdfaProperty="http://www.aiim.org/pdfa/ns/property#">
   <pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType="Resource">
    <pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>
    <pdfaSchema:namespaceURI>urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#</pdfaSchema:namespaceURI>
    <pdfaSchema:prefix>fx</pdfaSchema:prefix>
    <pdfaSchema:property><rdf:Seq>
     <rdf:li rdf:parseType="Resource"><pdfaProperty:name>DocumentFileName</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType><pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>The name of the embedded XML document</pdfaProperty:description></rdf:li>
     <rdf:li rdf:parseType="Resource"><pdfaProperty:name>DocumentType</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType><pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>The type of the hybrid document</pdfaProperty:description></rdf:li>
     <rdf:li rdf:parseType="Resource"><pdfaProperty:name>Version</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType><pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>The version of the Factur-X data</pdfaProperty:description></rdf:li>
     <rdf:li rdf:parseType="Resource"><pdfaProperty:name>ConformanceLevel</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType><pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>The conformance level of the Factur-X data</pdfaProperty:description></rdf:li>
    </rdf:Seq></pdfaSchema:property>
   </rdf:li></rdf:Bag></pdfaExtension:schemas>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>)";
}

}  // namespace

// Adds the document-level parts of PDF/A-3 and leaves pages and fonts as they are, so the rendered
// PDF must already have its fonts embedded. `title` is expected in UTF-8. `out` is assigned only
// after the writer has finished; on failure it keeps its former content.
int embed_facturx(const std::string& pdf, const std::string& xml, const std::string& title, std::string& out,
                  std::string& error) {
  try {
    QPDF q;
    q.setSuppressWarnings(true);
    // qpdf reads from this buffer without copying it, so `pdf` must stay unchanged until the
    // writer is done. The name given serves only for qpdf's messages.
    q.processMemoryFile("invoice.pdf", pdf.data(), pdf.size());
    QPDFObjectHandle root = q.getRoot();

    auto ef = QPDFEFStreamObjectHelper::createEFStream(q, xml);
    ef.setSubtype("text/xml");
    auto attachment = QPDFFileSpecObjectHelper::createFileSpec(q, FACTURX_FILE_NAME, ef);
    attachment.setDescription("Factur-X/ZUGFeRD invoice");
    // The handle refers to the same object as the helper, so the relationship set through it is
    // part of the attachment that is registered below.
    QPDFObjectHandle attachment_obj = attachment.getObjectHandle();
    attachment_obj.replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Alternative"));
    QPDFEmbeddedFileDocumentHelper files(q);
    // The file is reachable in two ways: by name in the embedded files tree, where viewers and
    // extract_facturx look, and through the catalogue's associated files, which PDF/A-3 asks for.
    // Both point to the one file specification. An attachment already stored under this name is
    // replaced.
    files.replaceEmbeddedFile(FACTURX_FILE_NAME, attachment);
    root.replaceKey("/AF", QPDFObjectHandle::newArray({attachment_obj}));

    QPDFObjectHandle meta = q.newStream(xmp_packet(title));
    meta.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    meta.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    // Replaces the metadata the renderer may have written; a catalogue has one metadata stream,
    // and this one must carry the PDF/A declaration.
    root.replaceKey("/Metadata", meta);

    // The size is passed explicitly because the profile is binary and may contain zero bytes. /N
    // is the number of colour components, 3 for RGB, and has to agree with the profile.
    QPDFObjectHandle icc = q.newStream(std::string(reinterpret_cast<const char*>(SRGB_PROFILE), SRGB_PROFILE_SIZE));
    icc.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
    QPDFObjectHandle intent = QPDFObjectHandle::newDictionary();
    intent.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
    // The subtype keeps this name for PDF/A-3 too; the part of the standard is declared in the XMP
    // packet alone.
    intent.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFA1"));
    intent.replaceKey("/OutputConditionIdentifier", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
    intent.replaceKey("/Info", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
    intent.replaceKey("/DestOutputProfile", icc);
    root.replaceKey("/OutputIntents", QPDFObjectHandle::newArray({q.makeIndirectObject(intent)}));

    // The document information must say what the XMP says (PDF/A): the
    // renderer's own entries give way to title and producer.
    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    // The same title goes into the XMP packet. This call converts from UTF-8 to a PDF text string,
    // so umlauts survive.
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title));
    info.replaceKey("/Producer", QPDFObjectHandle::newString("auftrag"));
    // A new dictionary takes the place of the old one as a whole, so no other entry of the
    // renderer remains that the XMP would have to match.
    q.getTrailer().replaceKey("/Info", q.makeIndirectObject(info));

    QPDFWriter w(q);
    // The memory target must be chosen before write(), and the buffer can be fetched only after
    // it.
    w.setOutputMemory();
    // Only raises the version: a PDF that already declares a higher one keeps it.
    w.setMinimumPDFVersion("1.7");
    w.setObjectStreamMode(qpdf_o_disable);  // PDF/A-3 readers of older kind need plain objects
    w.write();
    std::shared_ptr<Buffer> buf = w.getBufferSharedPointer();
    // Copied with its length, since PDF data contains zero bytes; the string does not depend on
    // the writer's buffer afterwards.
    out.assign(reinterpret_cast<const char*>(buf->getBuffer()), buf->getSize());
    return 0;
  } catch (const std::exception& e) {
    error = e.what();
    return -1;
  }
}

// An unreadable PDF and one without the attachment give the same empty result, so a caller cannot
// tell them apart.
std::string extract_facturx(const std::string& pdf) {
  try {
    QPDF q;
    q.setSuppressWarnings(true);
    q.processMemoryFile("invoice.pdf", pdf.data(), pdf.size());
    QPDFEmbeddedFileDocumentHelper files(q);
    // Looked up by the exact name; an invoice XML attached under another name is not found.
    auto attachment = files.getEmbeddedFile(FACTURX_FILE_NAME);
    if (!attachment) return {};
    // getStreamData returns the decoded content, so the XML comes back as it was before any
    // compression in the PDF.
    std::shared_ptr<Buffer> data = attachment->getEmbeddedFileStream().getStreamData();
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace einvoice
