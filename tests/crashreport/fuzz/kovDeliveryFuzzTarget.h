#pragma once
// One fuzz input over the delivery channels' reply readers: the first byte
// chooses the SMTP reply checks, the HTTP header readers, the DNS reply
// parser (against a fixed MX or NS query) or the XML tag-path search.
#include <cstddef>
#include <cstdint>
#include <vector>

int KovDeliveryFuzzOneInput(const uint8_t* data, size_t size);

// One well-formed input per reader.
std::vector<std::vector<uint8_t>> KovDeliveryFuzzSeeds();
