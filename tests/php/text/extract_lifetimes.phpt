--TEST--
text extraction: lines, words and styles default-made, out of range, stale after Destroy or a new Begin, or of a closed document; calls before Begin; raw structures; glyph quads, characters and strings
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';
$bytes = text_file(array(text_fonts_page(), text_layout_page()));

function attempt($name, $call) {
    try {
        $r = $call();
        echo $name, ': ', is_bool($r) ? var_export($r, true) : (is_array($r) ? implode(',', $r) : $r), "\n";
    } catch (Exception $e) {
        echo $name, ': ', $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}

$doc = new_pdfdoc($bytes, strlen($bytes));
$te = new_textextractor();
echo "-- before Begin\n";
attempt('word count', function () use ($te) { return textextractor_getwordcount($te); });
attempt('text', function () use ($te) { return textextractor_getastext($te); });
attempt('first line', function () use ($te) { return get_resource_type(textextractor_getfirstline($te)); });
attempt('right to left', function () use ($te) { return textextractor_getrighttoleftlanguage($te); });
foreach (array("''" => '', "'0'" => '0', "'a'" => 'a', '0' => 0, '5' => 5, '0.0' => 0.0, 'null' => null, 'array()' => array()) as $name => $v) {
    textextractor_setrighttoleftlanguage($te, $v);
    echo $name, ' sets ', var_export(textextractor_getrighttoleftlanguage($te), true), "\n";
}
textextractor_setrighttoleftlanguage($te, false);

echo "-- default-made\n";
$line = new_line();
$word = new_word();
$style = new_style();
attempt('line valid', function () use ($line) { return line_isvalid($line); });
attempt('line words', function () use ($line) { return line_getnumwords($line); });
attempt('word valid', function () use ($word) { return word_isvalid($word); });
attempt('word string', function () use ($word) { return word_getstring($word); });
attempt('style size', function () use ($style) { return style_getfontsize($style); });
attempt('style colour', function () use ($style) { return style_getcolor($style); });

echo "-- a walk\n";
textextractor_begin($te, pdfdoc_getpage($doc, 1));
$line = textextractor_getfirstline($te);
$word = line_getfirstword($line);
$style = word_getstyle($word);
echo get_resource_type($line), ' ', get_resource_type($word), ' ', get_resource_type($style), "\n";
$font = style_getfont($style);
echo get_resource_type($font), ' ', obj_getname(obj_findobj($font, 'BaseFont')), "\n";
// Glyphs and characters of "fine" (a ligature and two letters, four characters).
for ($l = $line; line_isvalid($l); $l = line_getnextline($l))
    for ($w = line_getfirstword($l); word_isvalid($w); $w = word_getnextword($w))
        if (word_getstring($w) === 'fine') $fine = $w;
echo 'fine: ', word_getnumglyphs($fine), ' glyphs, ', word_getstringlen($fine), " units\n";
for ($i = 0; $i < word_getnumglyphs($fine); $i++) echo '  glyph ', $i, ': ', implode(' ', array_map(function ($v) { return sprintf('%.2f', $v); }, word_getglyphquad($fine, $i))), "\n";
echo '  char style 3: ', style_getfontname(word_getcharstyle($fine, 3)), "\n";
echo '  glyph "1": ', count(word_getglyphquad($fine, "1")), " numbers\n";
attempt('glyph 3', function () use ($fine) { return word_getglyphquad($fine, 3); });
attempt('glyph -1', function () use ($fine) { return word_getglyphquad($fine, -1); });
attempt('char 4', function () use ($fine) { return style_getfontname(word_getcharstyle($fine, 4)); });
// A box result is a rectangle of its own.
$box = line_getbbox($line);
rect_setx1($box, -5.0);
echo 'line box again: ', rect_getx1(line_getbbox($line)), "\n";
echo 'quads: ', count(line_getquad($line)), ' and ', count(word_getquad($word)), " numbers\n";
// Out of range: invalid, and every other call an error.
$past = line_getword($line, 99);
attempt('word 99 valid', function () use ($past) { return word_isvalid($past); });
attempt('word 99 string', function () use ($past) { return word_getstring($past); });
attempt('word -1 valid', function () use ($line) { return word_isvalid(line_getword($line, -1)); });
$last = $line;
while (line_isvalid(line_getnextline($last))) $last = line_getnextline($last);
$after = line_getnextline($last);
attempt('after the last line, valid', function () use ($after) { return line_isvalid($after); });
attempt('after the last line, words', function () use ($after) { return line_getnumwords($after); });
attempt('after the last line, next', function () use ($after) { return line_isvalid(line_getnextline($after)); });
$end = line_getword($last, line_getnumwords($last) - 1);
attempt('after the last word, valid', function () use ($end) { return word_isvalid(word_getnextword($end)); });
attempt('current numbers', function () use ($last, $end) { return line_getcurrentnum($last) . ' ' . word_getcurrentnum($end); });

echo "-- raw structures\n";
$raw = word_mp_word_get($word);
echo get_resource_type($raw), ' ', word_getstring(new_word($raw)), "\n";
$other = new_word();
word_mp_word_set($other, $raw);
echo 'set: ', word_getstring($other), "\n";
$raw_line = line_mp_line_get($line);
echo get_resource_type($raw_line), ' ', line_getnumwords(new_line($raw_line)), "\n";
$raw_style = style_mp_style_get($style);
echo get_resource_type($raw_style), ' ', style_getfontname(new_style($raw_style)), ' ', style_getfontname(new_style($style)), "\n";
$s2 = new_style();
style_mp_style_set($s2, $raw_style);
echo 'style set: ', style_getfontsize($s2), "\n";

echo "-- a new Begin\n";
$page2_line = $line;
textextractor_begin($te, pdfdoc_getpage($doc, 2));
attempt('line valid', function () use ($line) { return line_isvalid($line); });
attempt('word string', function () use ($word) { return word_getstring($word); });
attempt('style name', function () use ($style) { return style_getfontname($style); });
attempt('copied style name', function () use ($s2) { return style_getfontname($s2); });

echo "-- Destroy\n";
$line = textextractor_getfirstline($te);
$word = line_getfirstword($line);
$style = line_getstyle($line);
textextractor_destroy($te);
attempt('line valid', function () use ($line) { return line_isvalid($line); });
attempt('word valid', function () use ($word) { return word_isvalid($word); });
attempt('style weight', function () use ($style) { return style_getweight($style); });
attempt('text', function () use ($te) { return textextractor_getastext($te); });
attempt('destroy again', function () use ($te) { return textextractor_destroy($te); });
unset($te);

echo "-- the document closed\n";
$te = new_textextractor();
textextractor_begin($te, pdfdoc_getpage($doc, 1));
$line = textextractor_getfirstline($te);
$word = line_getfirstword($line);
$style = word_getstyle($word);
pdfdoc_close($doc);
attempt('line valid', function () use ($line) { return line_isvalid($line); });
attempt('word quad', function () use ($word) { return word_getquad($word); });
attempt('style font', function () use ($style) { return style_getfont($style); });
attempt('text', function () use ($te) { return textextractor_getastext($te); });
attempt('xml', function () use ($te) { return textextractor_getasxml($te); });
attempt('count', function () use ($te) { return textextractor_getwordcount($te); });
attempt('begin on the page', function () use ($te, $bytes) {
    $d = new_pdfdoc($bytes, strlen($bytes));
    $p = pdfdoc_getpage($d, 1);
    pdfdoc_close($d);
    textextractor_begin($te, $p);
});
echo "end\n";
--EXPECT--
-- before Begin
word count: -3 QVX_TextExtractorGetWordCount: the extractor has begun no page (Begin comes first)
text: -3 QVX_TextExtractorGetAsText: the extractor has begun no page (Begin comes first)
first line: -3 QVX_TextExtractorGetFirstLine: the extractor has begun no page (Begin comes first)
right to left: false
'' sets false
'0' sets false
'a' sets true
0 sets false
5 sets true
0.0 sets false
null sets false
array() sets false
-- default-made
line valid: false
line words: -3 QVX_TextExtractorLineGetNumWords: a default-made line designates nothing
word valid: false
word string: -3 QVX_TextExtractorWordGetStringLen: a default-made word designates nothing
style size: -3 QVX_TextExtractorStyleGetFontSize: a default-made style designates nothing
style colour: -3 QVX_TextExtractorStyleGetColor: a default-made style designates nothing
-- a walk
_p_Line _p_Word _p_Style
_p_korvane__SDF__Obj Helvetica
fine: 3 glyphs, 4 units
  glyph 0: 91.40 611.14 98.96 611.14 91.40 597.17 98.96 597.17
  glyph 1: 98.96 611.14 106.57 611.14 98.96 597.17 106.57 597.17
  glyph 2: 106.57 611.14 113.95 611.14 106.57 597.17 113.95 597.17
  char style 3: DejaVuSans
  glyph "1": 8 numbers
glyph 3: -3 QVX_TextExtractorWordGetGlyphQuad: glyph 3 is none of the word's 3
glyph -1: -3 QVX_TextExtractorWordGetGlyphQuad: glyph -1 is none of the word's 3
char 4: -3 QVX_TextExtractorWordGetCharStyle: character 4 is none of the word's 4 (UTF-16 units)
line box again: 72
quads: 8 and 8 numbers
word 99 valid: false
word 99 string: -3 QVX_TextExtractorWordGetStringLen: the word is none of its line's; IsValid tells
word -1 valid: false
after the last line, valid: false
after the last line, words: -3 QVX_TextExtractorLineGetNumWords: the line is past the page's lines (10); IsValid tells
after the last line, next: -3 QVX_TextExtractorLineGetNextLine: the line is past the page's lines (10); IsValid tells
after the last word, valid: false
current numbers: 9 22
-- raw structures
_p_QVX_TextExtractorWord Helvetica
set: Helvetica
_p_QVX_TextExtractorLine 3
_p_QVX_TextExtractorStyle Helvetica Helvetica
style set: 10
-- a new Begin
line valid: -3 QVX_TextExtractorLineIsValid: stale line: its extractor was destroyed or has begun another page since
word string: -3 QVX_TextExtractorWordGetStringLen: stale word: its extractor was destroyed or has begun another page since
style name: -3 QVX_TextExtractorStyleGetFontName: stale style: its extractor was destroyed or has begun another page since
copied style name: -3 QVX_TextExtractorStyleGetFontName: stale style: its extractor was destroyed or has begun another page since
-- Destroy
line valid: -3 QVX_TextExtractorLineIsValid: stale line: its extractor was destroyed or has begun another page since
word valid: -3 QVX_TextExtractorWordIsValid: stale word: its extractor was destroyed or has begun another page since
style weight: -3 QVX_TextExtractorStyleGetWeight: stale style: its extractor was destroyed or has begun another page since
text: -3 QVX_TextExtractorGetAsText: null text extractor
destroy again: 
-- the document closed
line valid: -3 QVX_TextExtractorLineIsValid: the line's document is closed
word quad: -3 QVX_TextExtractorWordGetQuad: the word's document is closed
style font: -3 QVX_TextExtractorStyleGetFont: the style's document is closed
text: -3 QVX_TextExtractorGetAsText: the extractor's page's document is closed
xml: -3 QVX_TextExtractorGetAsXML: the extractor's page's document is closed
count: -3 QVX_TextExtractorGetWordCount: the extractor's page's document is closed
begin on the page: -3 QVX_PageCopy: invalid page handle: its document is closed, or the value is no page
end
