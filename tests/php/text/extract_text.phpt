--TEST--
text extraction: text at 0, 45 and 90 degrees, two columns, hyphens, hidden, doubled and clipped text; the standard fonts, a Type 3 font and DejaVu by /Differences and Identity-H; text, word boxes, styles and the walk
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';

function show_page($p, $rtl = false) {
    $doc = text_doc(array($p));
    $te = new_textextractor();
    textextractor_setrighttoleftlanguage($te, $rtl);
    textextractor_begin($te, pdfdoc_getpage($doc, 1));
    echo textextractor_getastext($te), "--\n";
    $words = text_words($te);
    if (!$rtl) echo text_check_boxes($p, $words);
    echo textextractor_getwordcount($te), ' words, ', textextractor_getnumlines($te), " lines\n";
    return array($doc, $te, $words);
}

echo "== layout\n";
list($doc, $te, $words) = show_page(text_layout_page());
echo "without dehyphenation:\n", textextractor_getastext($te, false), "--\n";
// Lines: their words, paragraph and flow, hyphen, simple, and the numbering.
$n = 0;
for ($line = textextractor_getfirstline($te); line_isvalid($line); $line = line_getnextline($line), $n++) {
    $texts = array();
    for ($i = 0; $i < line_getnumwords($line); $i++) $texts[] = word_getstring(line_getword($line, $i));
    printf("%d: p%d f%d %s%s %s\n", line_getcurrentnum($line), line_getparagraphid($line), line_getflowid($line),
        line_endswithhyphen($line) ? 'H' : '-', line_issimpleline($line) ? 'S' : '-', implode(' ', $texts));
}
$ok = true;
foreach ($words as $i => $w) $ok = $ok && $w[4] === $i;
echo $n, ' lines walked, words numbered in reading order: ', $ok ? 'yes' : 'no', "\n";
// The diagonal and the upward words: quads in their direction.
foreach ($words as $w) {
    if ($w[0] !== 'Diagonal' && $w[0] !== 'Upwards') continue;
    $q = $w[2];
    printf("%s: p1 %.2f %.2f, p2 %.2f %.2f, p3 %.2f %.2f, p4 %.2f %.2f\n", $w[0], $q[0], $q[1], $q[2], $q[3], $q[4], $q[5], $q[6], $q[7]);
}

echo "== fonts\n";
list($doc, $te, $words) = show_page(text_fonts_page());
foreach ($words as $w) {
    $s = $w[5];
    printf("%s: %s %.2f %d %s %s #%02x%02x%02x\n", $w[0], style_getfontname($s), style_getfontsize($s), style_getweight($s),
        style_isitalic($s) ? 'italic' : 'upright', style_isserif($s) ? 'serif' : 'sans', style_getcolor($s)[0],
        style_getcolor($s)[1], style_getcolor($s)[2]);
}
echo "== fonts, right to left\n";
show_page(text_fonts_page(), true);
--EXPECT--
== layout
Beyond crop

Plain text at zero degrees runs across the whole width of the page

Left column one
left column two

Right column one
right column two

A paragraph breaks its words with dehyphenation, across lines and pages, but not Up-
Per case words, which keep their hyphen at the end

Invisible words

clipping only

Doubled

Inside

Outside

Diagonal words

Upwards text
--
all 63 word boxes within 0.5 pt
63 words, 16 lines
without dehyphenation:
Beyond crop

Plain text at zero degrees runs across the whole width of the page

Left column one
left column two

Right column one
right column two

A paragraph breaks its words with dehyphen-
ation, across lines and pages, but not Up-
Per case words, which keep their hyphen at the end

Invisible words

clipping only

Doubled

Inside

Outside

Diagonal words

Upwards text
--
0: p0 f0 -S Beyond crop
1: p1 f0 -S Plain text at zero degrees runs across the whole width of the page
2: p2 f0 -S Left column one
3: p2 f0 -S left column two
4: p3 f1 -S Right column one
5: p3 f1 -S right column two
6: p4 f2 HS A paragraph breaks its words with dehyphen-
7: p4 f2 HS ation, across lines and pages, but not Up-
8: p4 f2 -S Per case words, which keep their hyphen at the end
9: p5 f2 -S Invisible words
10: p6 f3 -S clipping only
11: p7 f4 -S Doubled
12: p8 f5 -S Inside
13: p9 f6 -S Outside
14: p10 f7 -- Diagonal words
15: p11 f8 -- Upwards text
16 lines walked, words numbered in reading order: yes
Diagonal: p1 293.81 426.19, p2 327.30 459.67, p3 301.85 418.15, p4 335.33 451.63
Upwards: p1 551.25 300.00, p2 551.25 347.34, p3 562.62 300.00, p4 562.62 347.34
== fonts
Helvetica regular ten

Times bold serif

Oblique outlined

Type3 Type

Åê fine flat ffix א

םלוע םולש

Software dashjoined

Scaled twice
--
all 23 word boxes within 0.5 pt
23 words, 10 lines
Helvetica: Helvetica 10.00 400 upright sans #000000
regular: Helvetica 10.00 400 upright sans #000000
ten: Helvetica 10.00 400 upright sans #000000
Times: Times-Bold 14.00 700 upright serif #ff0000
bold: Times-Bold 14.00 700 upright serif #ff0000
serif: Times-Bold 14.00 700 upright serif #ff0000
Oblique: Helvetica-Oblique 12.00 400 italic sans #00ff00
outlined: Helvetica-Oblique 12.00 400 italic sans #00ff00
Type3:  20.00 400 upright sans #808080
Type:  20.00 400 upright sans #808080
Åê: DejaVuSans 12.00 400 upright sans #000000
fine: DejaVuSans 12.00 400 upright sans #000000
flat: DejaVuSans 12.00 400 upright sans #000000
ffix: DejaVuSans 12.00 400 upright sans #000000
א: DejaVuSans 12.00 400 upright sans #000000
םלוע: DejaVuSans 16.00 400 upright sans #000000
םולש: DejaVuSans 16.00 400 upright sans #000000
Soft­: DejaVuSans 12.00 400 upright sans #000000
ware: DejaVuSans 12.00 400 upright sans #000000
dash‐: DejaVuSans 12.00 400 upright sans #000000
joined: DejaVuSans 12.00 400 upright sans #000000
Scaled: Helvetica 16.00 400 upright sans #000000
twice: Helvetica 16.00 400 upright sans #000000
== fonts, right to left
ten regular Helvetica

serif bold Times

outlined Oblique

Type Type3

א ffix flat fine Åê

שלום עולם

Softdash‐ ware

joined

twice Scaled
--
23 words, 10 lines
