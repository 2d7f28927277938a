--TEST--
element builder text and graphics-state fonts: the text forms' dispatch, code units as the core receives them (bytes from 0x80 widened, counts checked against the array), the builder's font, Unicode encoded through fonts read from files, states' fonts as snapshots, and core errors
--INI--
velmora_host.test=1
--SKIPIF--
<?php if (!is_file('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')) echo "skip no DejaVu Sans (fonts-dejavu-core)";
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
$dejavu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
function attempt($label, $f) {
    try { $r = $f(); echo "$label: ", is_string($r) ? $r : var_export($r, true), "\n"; }
    catch (Exception $e) { echo "$label: exception ", $e->getCode(), ' ', $e->getMessage(), "\n"; }
}
// A text run as built: its codes, its Unicode, and the font and size of its state.
function run($e) {
    $gs = element_getgstate($e);
    return element_gettype($e) . ' codes <' . bin2hex(element_gettextdata($e)) . '> "' . element_gettextstring($e) .
        '" in ' . font_getname(gstate_getfont($gs)) . ' ' . gstate_getfontsize($gs);
}
// The characters of UTF-8 text as U+ values.
function code_points($utf8) {
    $out = array();
    for ($i = 0; $i < strlen($utf8);) {
        $c = ord($utf8[$i]);
        $n = $c < 0x80 ? 1 : ($c < 0xE0 ? 2 : ($c < 0xF0 ? 3 : 4));
        $v = $n == 1 ? $c : $c & (0xFF >> ($n + 1));
        for ($k = 1; $k < $n; $k++) $v = ($v << 6) | (ord($utf8[$i + $k]) & 0x3F);
        $out[] = sprintf('%04X', $v);
        $i += $n;
    }
    return implode(' ', $out);
}
// What the core received in the calls logged since the last look.
function received() {
    $out = array();
    foreach (velmora_test_log() as $entry) {
        if ($entry['function'] == 'QVX_ElementBuilderCreateUnicodeTextRun')
            $out[] = 'units [' . code_points($entry['texts'][0]) . ']';
        elseif (strpos($entry['function'], 'TextRun') !== false) $out[] = 'text <' . bin2hex($entry['texts'][0]) . '>';
    }
    velmora_test_log_clear();
    return implode(', ', $out);
}

$doc = new_pdfdoc();
$d = pdfdoc_getsdfdoc($doc);
$helvetica = font_create($d, Font_e_helvetica);
$times = font_create($d, Font_e_times_roman);
$cid = font_createcidtruetypefont($d, $dejavu, true, false);
$b = new_elementbuilder();

echo "-- the text forms\n";
attempt('a text begin', function () use ($b) { return element_gettype(elementbuilder_createtextbegin($b)); });
attempt('its state has no font', function () use ($b) {
    return font_gettype(gstate_getfont(element_getgstate(elementbuilder_createtextbegin($b))));
});
attempt('a text begin with a font and a float', function () use ($b, $helvetica) {
    $gs = element_getgstate(elementbuilder_createtextbegin($b, $helvetica, 12.0));
    return font_getname(gstate_getfont($gs)) . ' ' . gstate_getfontsize($gs);
});
attempt('a run of a string, in the builder\'s font', function () use ($b) { return run(elementbuilder_createtextrun($b, 'Abc')); });
velmora_test_log_enable(true);
velmora_test_log_clear();
attempt('a run of a string holding a zero byte', function () use ($b) {
    return run(elementbuilder_createtextrun($b, "A\0bc")) . '; the core got ' . received();
});
attempt('a run with a font and a float', function () use ($b, $times) { return run(elementbuilder_createtextrun($b, 'xy', $times, 9.5)); });
attempt('the font and size stay the builder\'s', function () use ($b) { return run(elementbuilder_createtextrun($b, 'z')); });
attempt('bytes from 0x80 are codes as given', function () use ($b) { return run(elementbuilder_createtextrun($b, "\xE9\xFC")); });
velmora_test_log_clear();
$units = array(
    'A, 66 and the byte 0xE9' => array(array('A', 66, "\xE9"), 3),
    'a string\'s further bytes ignored' => array(array('Ab', "\xE9\xFF"), 2),
    'the empty string (unit 0)' => array(array('A', ''), 2),
    '0x1F600 (its low 16 bits)' => array(array(0x1F600), 1),
    'a count below the element count' => array(array('A', 'B', 'C'), 2),
    'a count of 0' => array(array('A'), 0),
    'keys ignored, the array\'s order kept' => array(array(5 => 'B', 2 => 'A', 'x' => 'C'), 3),
    'a string, not an array' => array('A', 1),
    'an integer, not an array' => array(66, 1),
    'null' => array(null, 0),
    'a count past the elements' => array(array('A', 'B', 'C'), 4),
    'a count of -1' => array(array('A'), -1),
    'a string count' => array(array('A', 'B'), '1'),
);
foreach ($units as $label => $case) {
    attempt($label, function () use ($b, $case) {
        try {
            $e = elementbuilder_createunicodetextrun($b, $case[0], $case[1]);
            $r = '<' . bin2hex(element_gettextdata($e)) . '> "' . element_gettextstring($e) . '"';
        } catch (Exception $x) {
            $r = 'exception ' . $x->getCode() . ' ' . $x->getMessage();
        }
        $got = received();
        return $r . ($got === '' ? '; no core call' : '; the core got ' . $got);
    });
}
$kept = 'A';
elementbuilder_createunicodetextrun($b, $kept, 1);
echo 'the script\'s value after the conversion: ', var_export($kept, true), "\n";
velmora_test_log_enable(false);
echo "wrong counts:\n";
set_error_handler(function ($number, $message) { echo "warning: $message\n"; return true; });
var_dump(elementbuilder_createunicodetextrun($b, array('A')));
var_dump(gstate_setfont(element_getgstate(elementbuilder_createtextbegin($b)), $helvetica));
restore_error_handler();

echo "-- surrogates\n";
// A font read from a file whose /ToUnicode gives a code a character past U+FFFF.
$fonts = content_doc("BT /F1 10 Tf (A) Tj ET BT /F2 10 Tf <0010> Tj ET BT /F3 10 Tf <41> Tj ET BT /F4 10 Tf (a) Tj ET BT /F5 10 Tf (A) Tj ET",
    '/Font << /F1 5 0 R /F2 6 0 R /F3 8 0 R /F4 11 0 R /F5 13 0 R >>',
    array(5 => '<< /Type /Font /Subtype /Type1 /BaseFont /Greekish /Encoding << /Differences [65 /alpha /beta] >> >>',
          6 => '<< /Type /Font /Subtype /Type0 /BaseFont /Ranged /Encoding /Identity-H /ToUnicode 7 0 R /DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Ranged /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>] >>',
          7 => array('<<>>', "1 begincodespacerange <0000> <FFFF> endcodespacerange\n2 beginbfrange <0010> <0020> <0041> <0030> <0031> [<0058> <0059>] endbfrange\n1 beginbfchar <0005> <0041> endbfchar"),
          8 => '<< /Type /Font /Subtype /Type0 /BaseFont /Mixed /Encoding 9 0 R /ToUnicode 10 0 R /DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Mixed /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>] >>',
          9 => array('<< /Type /CMap >>', "2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n2 begincidrange <00> <7F> 0 <8000> <FFFF> 200 endcidrange"),
          10 => array('<<>>', "2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n2 beginbfchar <41> <0041> <8140> <4E2D> endbfchar"),
          11 => '<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a 12 0 R >> /Encoding << /Type /Encoding /Differences [97 /a /b] >> /FirstChar 97 /LastChar 98 /Widths [500 500] >>',
          12 => array('<<>>', '500 0 d0'),
          13 => '<< /Type /Font /Subtype /Type1 /BaseFont /Astral /ToUnicode 14 0 R >>',
          14 => array('<<>>', "1 begincodespacerange <00> <FF> endcodespacerange\n1 beginbfchar <41> <D83DDE00> endbfchar")));
$reader = new_elementreader();
elementreader_begin($reader, pdfdoc_getpage($fonts, 1));
$read = array();
while (($e = elementreader_next($reader)) !== null)
    if (element_gettype($e) == Element_e_text) $read[] = $e;
$astral = new_elementbuilder();
elementbuilder_reset($astral, element_getgstate($read[4]));
$surrogates = array(
    'a pair, joined' => array(0xD83D, 0xDE00),
    'a pair in strings and integers' => array(0xD83D, 0xDE00, 'B'),
    'a high surrogate alone' => array(0xD83D, 'B'),
    'a low surrogate alone' => array('B', 0xDE00),
    'a high surrogate last' => array('B', 0xD83D),
    'two high surrogates' => array(0xD83D, 0xD83D, 0xDE00),
);
foreach ($surrogates as $label => $array) {
    attempt($label, function () use ($astral, $array) {
        return '<' . bin2hex(element_gettextdata(elementbuilder_createunicodetextrun($astral, $array, count($array)))) . '>';
    });
}

echo "-- Unicode encoded through fonts read from files\n";
$texts = array(
    array(0, 'differences: αβ', array(0x3B1, 0x3B2)),
    array(0, 'differences: a', array('a')),
    array(0, 'differences: A (its code shows alpha)', array('A')),
    array(1, 'Identity-H: A (the lowest of the codes mapping it)', array('A')),
    array(1, 'Identity-H: Q (a range)', array('Q')),
    array(1, 'Identity-H: XY (an array of targets)', array('X', 'Y')),
    array(1, 'Identity-H: R (past the range)', array('R')),
    array(2, 'embedded CMap: A中 (codes of one and two bytes)', array('A', 0x4E2D)),
    array(2, 'embedded CMap: B (unmapped)', array('B')),
    array(3, 'Type 3: a (a glyph procedure)', array('a')),
    array(3, 'Type 3: b (no glyph procedure)', array('b')),
    array(4, 'no encoding: B (the standard encoding)', array('B')),
    array(4, 'no encoding: A (its code shows another character)', array('A')),
);
foreach ($texts as $t) {
    attempt($t[1], function () use ($read, $t) {
        $builder = new_elementbuilder();
        elementbuilder_reset($builder, element_getgstate($read[$t[0]]));
        $e = elementbuilder_createunicodetextrun($builder, $t[2], count($t[2]));
        return '<' . bin2hex(element_gettextdata($e)) . '> "' . element_gettextstring($e) . '"';
    });
}

echo "-- fonts of graphics states\n";
$gs = element_getgstate($read[0]);
$one = gstate_getfont($gs);
$two = gstate_getfont($gs);
echo 'two reads: ', get_resource_type($one), ' ', font_getname($one), ', ', font_getname($two), ', object ',
    obj_getobjnum(font_getsdfobj($one)), "\n";
font_destroy($one);
attempt('the other after one is released', function () use ($two) { return font_getname($two); });
attempt('the state after both', function () use ($gs) { return font_getname(gstate_getfont($gs)); });
$path = content_doc('0 0 m 1 1 l S');
$path_reader = new_elementreader();
elementreader_begin($path_reader, pdfdoc_getpage($path, 1));
$none = gstate_getfont(element_getgstate(elementreader_next($path_reader)));
echo 'a state without a font: ', get_resource_type($none), ', object ', var_export(font_getsdfobj($none), true), "\n";
attempt('  its type', function () use ($none) { return font_gettype($none); });
attempt('  its name', function () use ($none) { return font_getname($none); });
attempt('  its copy', function () use ($none) { return font_getsdfobj(new_font($none)); });
$target = element_getgstate($read[1]);
gstate_setfont($target, $times, 12);
var_dump(gstate_getfontsize($target));
echo 'set: ', font_getname(gstate_getfont($target)), '; the script\'s font still ', font_getname($times),
    '; the element read beside it keeps ', font_getname(gstate_getfont(element_getgstate($read[2]))), "\n";
$w = new_elementwriter();
elementwriter_begin($w, $d);
$begin_builder = new_elementbuilder();
elementwriter_writeelement($w, elementbuilder_createtextbegin($begin_builder));
elementwriter_writeelement($w, $read[1]);
echo 'written: ', str_replace("\n", ' ', trim(content_stream_data(elementwriter_end($w)))), "\n";
$setters = array(
    'the empty font' => function () use ($target) { gstate_setfont($target, new_font(), 12.0); },
    'a CID font dictionary on its own' => function () use ($target, $cid) { gstate_setfont($target, font_getdescendant($cid), 12.0); },
    'a size not finite' => function () use ($target, $times) { gstate_setfont($target, $times, NAN); },
);
foreach ($setters as $label => $f) attempt($label, $f);
echo 'the state after the refusals: ', font_getname(gstate_getfont($target)), ' ', gstate_getfontsize($target), "\n";

echo "-- built text as the writer writes it\n";
$page = pdfdoc_pagecreate($doc);
pdfdoc_pagepushback($doc, $page);
$tb = new_elementbuilder();
$w = new_elementwriter();
elementwriter_begin($w, $page, ElementWriter_e_replacement, true, false);
$placed = elementbuilder_createtextrun($tb, 'C', $times, 12.0);
element_settextmatrix($placed, 1.0, 0.0, 0.0, 1.0, 72.0, 700.0);
$runs = array(
    elementbuilder_createtextbegin($tb, $helvetica, 10.0),
    elementbuilder_createtextrun($tb, 'A'),
    elementbuilder_createunicodetextrun($tb, array('B', "\xE9"), 2),
    $placed,
    elementbuilder_createtextrun($tb, 'D'),
    elementbuilder_createtextnewline($tb, 0.0, -14.0),
    elementbuilder_createtextrun($tb, 'E', $helvetica, 10.0),
    elementbuilder_createtextend($tb),
);
foreach ($runs as $e) elementwriter_writeelement($w, $e);
elementwriter_end($w);
echo preg_replace_callback('/[\x80-\xff]/', function ($m) { return sprintf('\\x%02X', ord($m[0])); },
    str_replace("\n", ' ', trim(content_page_data($page)))), "\n";
echo 'its fonts: ', implode(', ', content_resource_names($page, 'Font')), "\n";

echo "-- core errors\n";
$gone = new_pdfdoc();
$gone_font = font_create(pdfdoc_getsdfdoc($gone), Font_e_courier);
$gone_builder = new_elementbuilder();
elementbuilder_createtextbegin($gone_builder, $gone_font, 10.0);
pdfdoc_close($gone);
$errors = array(
    'a run without a font' => function () { elementbuilder_createtextrun(new_elementbuilder(), 'A'); },
    'a Unicode run without a font' => function () { elementbuilder_createunicodetextrun(new_elementbuilder(), array('A'), 1); },
    'a run in the empty font' => function () { elementbuilder_createtextrun(new_elementbuilder(), 'A', new_font(), 10.0); },
    'a text begin in a CID font dictionary' => function () use ($cid) { elementbuilder_createtextbegin(new_elementbuilder(), font_getdescendant($cid), 10.0); },
    'a text begin of a size not finite' => function () use ($cid) { elementbuilder_createtextbegin(new_elementbuilder(), $cid, INF); },
    'three bytes in a CID-keyed font' => function () use ($b, $cid) { elementbuilder_createtextrun($b, "\x03\xB1\x03", $cid, 10.0); },
    'a character Helvetica has no code for' => function () use ($helvetica) {
        $x = new_elementbuilder();
        elementbuilder_createtextbegin($x, $helvetica, 10.0);
        elementbuilder_createunicodetextrun($x, array('A', 0x4E2D), 2);
    },
    'a character past the two-byte codes of Identity-H' => function () use ($cid) {
        $x = new_elementbuilder();
        elementbuilder_createtextbegin($x, $cid, 10.0);
        elementbuilder_createunicodetextrun($x, array(0xD83D, 0xDE00), 2);
    },
    'a run in a font whose document was closed' => function () use ($gone_font) { elementbuilder_createtextrun(new_elementbuilder(), 'A', $gone_font, 10.0); },
    'a Unicode run in a font whose document was closed' => function () use ($gone_builder) { elementbuilder_createunicodetextrun($gone_builder, array('A'), 1); },
);
foreach ($errors as $label => $f) attempt($label, $f);
attempt('the builder\'s font after the refused run', function () use ($b) { return run(elementbuilder_createtextrun($b, 'q')); });
echo "done\n";
?>
--EXPECT--
-- the text forms
a text begin: 2
its state has no font: exception -3 QVX_FontGetType: the font is the empty font (made of nothing)
a text begin with a font and a float: Helvetica 12
a run of a string, in the builder's font: 3 codes <416263> "Abc" in Helvetica 12
a run of a string holding a zero byte: 3 codes <41> "A" in Helvetica 12; the core got text <41>
a run with a font and a float: 3 codes <7879> "xy" in Times-Roman 9.5
the font and size stay the builder's: 3 codes <7a> "z" in Times-Roman 9.5
bytes from 0x80 are codes as given: 3 codes <e9fc> "éü" in Times-Roman 9.5
A, 66 and the byte 0xE9: <4142e9> "ABé"; the core got units [0041 0042 00E9]
a string's further bytes ignored: <41e9> "Aé"; the core got units [0041 00E9]
the empty string (unit 0): exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the font Times-Roman has no code for U+0000 (the unit at 1); the core got units [0041 0000]
0x1F600 (its low 16 bits): exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the font Times-Roman has no code for U+F600 (the unit at 0); the core got units [F600]
a count below the element count: <4142> "AB"; the core got units [0041 0042]
a count of 0: <> ""; the core got units []
keys ignored, the array's order kept: <424143> "BAC"; the core got units [0042 0041 0043]
a string, not an array: <41> "A"; the core got units [0041]
an integer, not an array: <42> "B"; the core got units [0042]
null: <> ""; the core got units []
a count past the elements: exception -3 count 4 is outside the array's 3 elements; no core call
a count of -1: exception -3 count 4294967295 is outside the array's 1 elements; no core call
a string count: <41> "A"; the core got units [0041]
the script's value after the conversion: 'A'
wrong counts:
warning: Wrong parameter count for elementbuilder_createunicodetextrun()
NULL
warning: Wrong parameter count for gstate_setfont()
NULL
-- surrogates
a pair, joined: <41>
a pair in strings and integers: <4142>
a high surrogate alone: exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the unit 0xD83D at 0 is a lone surrogate
a low surrogate alone: exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the unit 0xDE00 at 1 is a lone surrogate
a high surrogate last: exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the unit 0xD83D at 1 is a lone surrogate
two high surrogates: exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the unit 0xD83D at 0 is a lone surrogate
-- Unicode encoded through fonts read from files
differences: αβ: <4142> "αβ"
differences: a: <61> "a"
differences: A (its code shows alpha): exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the font Greekish has no code for U+0041 (the unit at 0)
Identity-H: A (the lowest of the codes mapping it): <0005> "A"
Identity-H: Q (a range): <0020> "Q"
Identity-H: XY (an array of targets): <00300031> "XY"
Identity-H: R (past the range): exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the font Ranged has no code for U+0052 (the unit at 0)
embedded CMap: A中 (codes of one and two bytes): <418140> "A中"
embedded CMap: B (unmapped): exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the font Mixed has no code for U+0042 (the unit at 0)
Type 3: a (a glyph procedure): <61> "a"
Type 3: b (no glyph procedure): exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the font (without a name) has no code for U+0062 (the unit at 0)
no encoding: B (the standard encoding): <42> "B"
no encoding: A (its code shows another character): exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the font Astral has no code for U+0041 (the unit at 0)
-- fonts of graphics states
two reads: _p_korvane__PDF__Font Greekish, Greekish, object 5
the other after one is released: Greekish
the state after both: Greekish
a state without a font: _p_korvane__PDF__Font, object NULL
  its type: exception -3 QVX_FontGetType: the font is the empty font (made of nothing)
  its name: exception -3 QVX_FontGetName: the font is the empty font (made of nothing)
  its copy: NULL
float(12)
set: Times-Roman; the script's font still Times-Roman; the element read beside it keeps Mixed
written: BT /F0 12 Tf (\000\020) Tj ET
the empty font: exception -3 QVX_GStateSetFont: the font is the empty font (made of nothing)
a CID font dictionary on its own: exception -3 QVX_GStateSetFont: the font is a CID font dictionary (a Type0 font's descendant), which content selects through its Type0 font
a size not finite: exception -3 QVX_GStateSetFont: font size nan is not a finite number
the state after the refusals: Times-Roman 12
-- built text as the writer writes it
/F0 10 Tf BT (A) Tj (B\xE9) Tj /F1 12 Tf 1 0 0 1 72 700 Tm (C) Tj /F0 10 Tf (D) Tj 0 -14 Td (E) Tj ET
its fonts: F0, F1
-- core errors
a run without a font: exception -3 QVX_ElementBuilderCreateNewTextRun: a text run needs a font, and the builder's state has none (a text begin or text run with a font sets one)
a Unicode run without a font: exception -3 QVX_ElementBuilderCreateUnicodeTextRun: a Unicode text run needs a font, and the builder's state has none (a text begin or text run with a font sets one)
a run in the empty font: exception -3 QVX_ElementBuilderCreateTextRun: the font is the empty font (made of nothing)
a text begin in a CID font dictionary: exception -3 QVX_ElementBuilderCreateTextBeginWithFont: the font is a CID font dictionary (a Type0 font's descendant), which content selects through its Type0 font
a text begin of a size not finite: exception -3 QVX_ElementBuilderCreateTextBeginWithFont: font size inf is not a finite number
three bytes in a CID-keyed font: exception -3 QVX_ElementBuilderCreateTextRun: a text of 3 bytes is no whole number of the font's two-byte codes
a character Helvetica has no code for: exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the font Helvetica has no code for U+4E2D (the unit at 1)
a character past the two-byte codes of Identity-H: exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the font DejaVuSans has no code for U+1F600 (the unit at 0)
a run in a font whose document was closed: exception -3 QVX_ElementBuilderCreateTextRun: the font's dictionary is gone (its document was closed, or the object freed)
a Unicode run in a font whose document was closed: exception -3 QVX_ElementBuilderCreateUnicodeTextRun: the font's dictionary is gone (its document was closed, or the object freed)
the builder's font after the refused run: 3 codes <71> "q" in Times-Roman 9.5
done
