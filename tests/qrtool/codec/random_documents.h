// Random valid quorvex XML documents of the three kinds, for round trips.
#pragma once

#include <random>
#include <string>

// A document that the reader accepts and validate passes; it may still serialize to more
// than the sequence limit, which the caller skips.
std::string random_document_xml(std::mt19937& rng);
