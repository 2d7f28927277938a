--TEST--
content reading: forms, patterns and Type 3 glyphs open inside one reader; End closes the innermost; the change list
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
$resources = '/XObject << /Outer 5 0 R >> /Pattern << /P1 7 0 R >> ' .
    '/Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] ' .
    '/CharProcs << /a 8 0 R >> /Encoding << /Differences [65 /a] >> /FirstChar 65 /LastChar 65 /Widths [500] >> >>';
$more = array(
    5 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 10 0] /Resources << /XObject << /Inner 6 0 R >> >> >>',
        '2 w /Inner Do'),
    6 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [2 0 0 2 0 0] >>', '0 0 1 1 re f'),
    7 => array('<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 5 5] /XStep 5 /YStep 5 /Matrix [1 0 0 1 3 4] /Resources << >> >>',
        '0 0 5 5 re f'),
    8 => array('<<>>', '500 0 d0 0 0 500 500 re f'),
);
$content = "3 0 0 3 0 0 cm /Outer Do /Pattern cs /P1 scn 0 0 10 10 re f BT /T3 20 Tf 7 8 Td (A) Tj ET";
$doc = content_doc($content, $resources, $more);
$r = new_elementreader();
elementreader_begin($r, pdfdoc_getpage($doc, 1));

echo "-- forms\n";
$outer = elementreader_next($r);
elementreader_formbegin($r);
$inner = elementreader_next($r);
echo content_describe($inner), "\n";
elementreader_formbegin($r);
echo content_describe(elementreader_next($r)), "\n";
var_dump(elementreader_next($r));
var_dump(elementreader_end($r), element_gettype(elementreader_current($r)));
var_dump(elementreader_next($r), elementreader_end($r));
var_dump(element_gettype(elementreader_current($r)) === Element_e_form);
// The outer form set the line width; its End restores the page's.
var_dump(elementreader_ischanged($r, GState_e_line_width));

echo "-- patterns\n";
$path = elementreader_next($r);
elementreader_patternbegin($r, true);
echo content_describe(elementreader_next($r)), "\n";
elementreader_end($r);
elementreader_patternbegin($r, true, true);
echo content_describe(elementreader_next($r)), "\n";
elementreader_end($r);
try { elementreader_patternbegin($r, false); } catch (Exception $e) { echo $e->getMessage(), "\n"; }

echo "-- a Type 3 glyph\n";
elementreader_next($r);
elementreader_next($r);
$run = elementreader_next($r);
$it = element_getchariterator($run);
$record = chariterator_current($it);
elementreader_type3fontbegin($r, $record);
echo content_describe(elementreader_next($r)), "\n";
var_dump(elementreader_end($r));
// A record a script made: only its code and origin are read.
$made = new_qvx_chardata();
qvx_chardata_char_code_set($made, 65);
qvx_chardata_x_set($made, 1.0);
elementreader_type3fontbegin($r, $made);
echo content_describe(elementreader_next($r)), "\n";
elementreader_end($r);
qvx_chardata_char_code_set($made, 66);
try { elementreader_type3fontbegin($r, $made); } catch (Exception $e) { echo $e->getMessage(), "\n"; }

echo "-- changes\n";
$r2 = new_elementreader();
$doc2 = content_doc("1 w q 1 w 2 J 0 0 1 rg Q 0 0 1 rg /F 9 Tf BT ET");
elementreader_begin($r2, pdfdoc_getpage($doc2, 1));
while (elementreader_next($r2) !== null) {}
$names = array(GState_e_line_width => 'line width', GState_e_line_cap => 'cap', GState_e_fill_cs => 'fill cs',
    GState_e_fill_color => 'fill colour', GState_e_font => 'font', GState_e_font_size => 'font size');
$it = elementreader_getchangesiterator($r2);
elementreader_clearchangelist($r2);
while (gschangesiterator_hasnext($it)) { echo $names[gschangesiterator_current($it)], "\n"; gschangesiterator_next($it); }
var_dump(elementreader_ischanged($r2, GState_e_line_width));
--EXPECT--
-- forms
9 [3 0 0 3 30 0]
1 [6 0 0 6 30 0] ops 5 pts 0,0,1,1 F
NULL
bool(true)
int(9)
NULL
bool(true)
bool(true)
bool(true)
-- patterns
1 [1 0 0 1 3 4] ops 5 pts 0,0,5,5 F
1 [1 0 0 1 0 0] ops 5 pts 0,0,5,5 F
QVX_ElementReaderPatternBegin: the element's stroke colour is no pattern
-- a Type 3 glyph
1 [0.06 0 0 0.06 21 24] ops 5 pts 0,0,500,500 F
bool(true)
1 [0.06 0 0 0.06 24 24] ops 5 pts 0,0,500,500 F
QVX_ElementReaderType3FontBegin: the Type 3 font has no glyph procedure for code 66
-- changes
line width
cap
fill cs
fill colour
font
font size
bool(false)
