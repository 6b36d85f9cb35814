#pragma once
// One fuzz input over the decoder, the function parser, the PE readers and
// the library's routines. The first byte chooses what the rest is taken for:
// code, a PE file to map, memory that merely claims to be an image, input of
// the text routines, of Blowfish and Base64, of deflate and the ZIP writer,
// or code parsed with the run-time helpers in place.
#include <cstddef>
#include <cstdint>
#include <vector>

int KovFuzzOneInput(const uint8_t* data, size_t size);

// Inputs that reach deep: mapped PE images with exports, forwarders and
// resources, a stretch of real code, inputs of each routine mode and, when the
// build made it, the parser fixture with its case tables and exception blocks.
std::vector<std::vector<uint8_t>> KovFuzzSeeds();
