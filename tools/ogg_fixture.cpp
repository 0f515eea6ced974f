// Writes a short Ogg Vorbis sine tone, the fixture the audio clip tests read. Not part of the
// build, since nothing else needs the Vorbis encoder:
//   g++ -std=c++20 -O2 tools/ogg_fixture.cpp -lvorbisenc -lvorbis -logg -o /tmp/ogg_fixture
//   /tmp/ogg_fixture tests/fixtures/audio/Sounds/Tone.ogg 0.75
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Sets up the encoder, writes the header pages, then alternates between feeding samples and
// draining finished pages until the last page is out. Returns 2 for a wrong argument count and 1
// for other failures.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.ogg SECONDS\n", argv[0]);
        return 2;
    }
    const long rate = 22050;
    // For 0.75 seconds, 16537.5 rounds to 16538 frames. Text that atof can't read gives 0, which
    // the check below rejects.
    const long frames = std::lround(std::atof(argv[2]) * rate);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || frames <= 0) {
        std::fprintf(stderr, "cannot write %s or bad length\n", argv[1]);
        return 1;
    }

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.1f) != 0) return 1;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces the headers out now, so that sound starts on a fresh page, as Vorbis in Ogg
    // requires.
    while (ogg_stream_flush(&os, &page) != 0) {
        std::fwrite(page.header, 1, size_t(page.header_len), out);
        std::fwrite(page.body, 1, size_t(page.body_len), out);
    }

    const long chunk = 1024;
    bool eos = false, ended = false;
    // With 16538 frames, 16 full chunks cover 16384 and a last one takes 154. The next pass has n
    // at 0 and signals the end, once only, thanks to ended. The loop stops when the final page has
    // been written.
    for (long done = 0; !eos;) {
        const long n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            // The phase counts from done + i, so the wave runs on across chunks without a click.
            for (long i = 0; i < n; ++i)
                buffer[0][i] = 0.4f * float(std::sin(2.0 * M_PI * 440.0 * double(done + i) / rate));
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        } else if (!ended) {
            vorbis_analysis_wrote(&vd, 0); // end of stream
            ended = true;
        }
        // A chunk may complete no block or several, so this drains whatever is ready before more
        // samples go in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                // Small pages, so a damaged or cut file still has whole pages of sound.
                while (ogg_stream_flush_fill(&os, &page, 256) != 0) {
                    std::fwrite(page.header, 1, size_t(page.header_len), out);
                    std::fwrite(page.body, 1, size_t(page.body_len), out);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }

    // The block goes before the state it was made from, and the info last, because the state
    // refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::fclose(out);
    return 0;
}
