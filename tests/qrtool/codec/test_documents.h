// Documents the codec tests share: the corpus files and small helpers around the pipeline.
#pragma once

#include <string>
#include <vector>

#include "qrtool/document/document.h"

// Paths of every corpus document and of the samples shipped with the program.
std::vector<std::string> corpus_paths();

// encode_xml of the text; fails the calling test and returns "" when it does not succeed.
std::string encoded_xml(const std::string& xml);
// decode_document and write_xml_document of a base32hex text; "" after a failure.
std::string decoded_xml(const std::string& text);
// Checks the frame of text with coders we did not write: liblzma decodes its stream to the
// payload, zlib's CRC-32 matches the checksum, and header and length fields are the document's.
void expect_frame_of(const std::string& text, const std::string& xml);

// The joined fields of the XML document as the encoder serializes them.
std::string serialized_xml(const std::string& xml);
