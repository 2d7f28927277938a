--TEST--
text search: literal and regular-expression patterns, case, whole words, page ranges, page stops, codes, ambient strings; up gives the same matches reversed; positions and quads of the highlights
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';
$doc = text_doc(array(text_search_page(), text_layout_page(), text_search_page()));
$ts = new_textsearch();

// Every result of a search to its end: "code:page[match]" (code 0 twice, to show it repeats).
function run_all($ts, $show_ambient = false) {
    $out = array();
    for ($i = 0; $i < 100; $i++) {
        $r = textsearch_run($ts);
        $code = searchresult_isfound($r) ? 2 : (searchresult_ispageend($r) ? 1 : (searchresult_isdocend($r) ? 0 : -1));
        $item = $code . ':' . searchresult_getpagenumber($r);
        if ($code == 2) $item .= '[' . searchresult_getmatch($r) . ']';
        if ($code == 2 && $show_ambient) $item .= '{' . searchresult_getambientstring($r) . '}';
        $out[] = $item;
        if ($code == 0 && isset($done)) break;
        if ($code == 0) $done = true;
    }
    return $out;
}

$M = array('literal' => 0, 're' => TextSearch_e_reg_expression, 'case' => TextSearch_e_case_sensitive,
    'word' => TextSearch_e_whole_word, 'up' => TextSearch_e_search_up, 'stop' => TextSearch_e_page_stop,
    'hl' => TextSearch_e_highlight, 'amb' => TextSearch_e_ambient_string);
$cases = array(
    array('cat', 'literal', 1, 1),
    array('cat', 'case', 1, 1),
    array('cat', 'word', 1, 1),
    array('cat', 'word case', 1, 1),
    array('Cat', 'word case', 1, 1),
    array('cat.', 'literal', 1, 1),
    array('cat.', 're', 1, 1),
    array('c[a-z]t\b', 're word', 1, 1),
    array('\bc\w+', 're case', 1, 1),
    array('category', 'literal', 1, 1),
    array('cate-', 'literal', 1, 1),
    array('mat; CAT', 'literal', 1, 1),
    array('cat', 'stop', -1, -1),
    array('cat', 'word stop', 2, 3),
    array('cat', 'word stop up', 1, 3),
    array('words', 'stop', 2, -1),
    array('x?', 're', 1, 1),
    array('(?=cat)', 're', 1, 1),
    array('Dehyphenation', 'literal', -1, -1),
    array('', 'literal', -1, -1),
    array('(unclosed', 're', -1, -1),
    array('cat', 'literal', 0, -1),
    array('cat', 'literal', 4, 4),
    array('cat', 'literal', 3, 2),
    array('cat', 'literal', -2, -1),
);
foreach ($cases as $c) {
    $mode = 0;
    foreach (explode(' ', $c[1]) as $m) $mode |= $M[$m];
    $begun = textsearch_begin($ts, $doc, $c[0], $mode, $c[2], $c[3]);
    printf("%s /%s/ pages %d..%d: %s, current page %d\n  %s\n", $c[1], $c[0], $c[2], $c[3], $begun ? 'begun' : 'refused',
        textsearch_getcurrentpage($ts), implode(' ', run_all($ts)));
}

echo "-- ambient strings\n";
textsearch_begin($ts, $doc, 'cat|gory', TextSearch_e_reg_expression | TextSearch_e_ambient_string, 1, 1);
echo implode("\n", run_all($ts, true)), "\n";
textsearch_begin($ts, $doc, 'long cate', TextSearch_e_ambient_string, 1, 1);
echo implode("\n", run_all($ts, true)), "\n";

echo "-- up is down reversed\n";
foreach (array(array('cat', 0), array('c\w+', TextSearch_e_reg_expression), array('the', TextSearch_e_whole_word),
               array('e', TextSearch_e_case_sensitive), array('cat', TextSearch_e_page_stop)) as $c) {
    textsearch_begin($ts, $doc, $c[0], $c[1] | TextSearch_e_highlight);
    $down = array_filter(run_all($ts), function ($r) { return $r[0] == '2'; });
    textsearch_begin($ts, $doc, $c[0], $c[1] | TextSearch_e_highlight | TextSearch_e_search_up);
    $up = array_filter(run_all($ts), function ($r) { return $r[0] == '2'; });
    printf("/%s/ %d: %d matches, reversed %s\n", $c[0], $c[1], count($down), array_values(array_reverse($down)) === array_values($up) ? 'equal' : 'DIFFERENT');
}

echo "-- highlights: positions in the search text, quads over the matches\n";
$te = new_textextractor();
textsearch_begin($ts, $doc, 'cat\w*|category|sat on', TextSearch_e_reg_expression | TextSearch_e_highlight, 1, 1);
$text = text_units(text_search_text($doc, 1));
textextractor_begin($te, pdfdoc_getpage($doc, 1));
$words = text_words($te);
while (true) {
    $r = textsearch_run($ts);
    if (!searchresult_isfound($r)) break;
    $h = searchresult_gethighlights($r);
    highlights_begin($h, $doc);
    $quads = highlights_getcurrentquads($h);
    $match = text_units(searchresult_getmatch($r));
    // The match is the search text at the highlight's position.
    $file = sys_get_temp_dir() . '/vlm-search-' . getmypid() . '.txt';
    highlights_save($h, $file);
    $entry = explode(' ', trim(file($file)[1]));
    unlink($file);
    $at = array_slice($text, (int)$entry[1], (int)$entry[2]);
    $boxes = array();
    for ($i = 0; $i < vectorquadpoint_size($quads); $i++) {
        $q = vectorquadpoint_get($quads, $i);
        $p = array(quadpoint_p1_get($q), quadpoint_p2_get($q), quadpoint_p3_get($q), quadpoint_p4_get($q));
        $boxes[] = sprintf('%.2f %.2f %.2f %.2f', qvx_point_x_get($p[2]), qvx_point_y_get($p[2]), qvx_point_x_get($p[1]), qvx_point_y_get($p[1]));
    }
    // Words whose box the match's quads cover.
    $covered = array();
    foreach ($words as $w) {
        foreach ($boxes as $b) {
            list($x1, $y1, $x2, $y2) = explode(' ', $b);
            if ($w[1][0] >= $x1 - 0.01 && $w[1][2] <= $x2 + 0.01 && $w[1][1] >= $y1 - 0.01 && $w[1][3] <= $y2 + 0.01) $covered[] = $w[0];
        }
    }
    printf("[%s] page %d at %d+%d %s; %d quads: %s; covering %s\n", searchresult_getmatch($r), highlights_getcurrentpagenumber($h),
        $entry[1], $entry[2], $at === $match ? 'same text' : 'OTHER TEXT', vectorquadpoint_size($quads), implode(' | ', $boxes),
        implode(' ', $covered));
}

echo "-- SetPattern and SetMode during a search\n";
textsearch_begin($ts, $doc, 'cat', 0, 1, 1);
$r = textsearch_run($ts);
echo searchresult_getmatch($r), ' ';
var_dump(textsearch_setpattern($ts, 'the'));
echo implode(' ', run_all($ts)), "\n";
textsearch_begin($ts, $doc, 'cat', 0, 1, 1);
textsearch_run($ts);
textsearch_setmode($ts, TextSearch_e_case_sensitive | TextSearch_e_whole_word);
echo textsearch_getmode($ts), ': ', implode(' ', run_all($ts)), "\n";
var_dump(textsearch_setpattern($ts, '('));
textsearch_setmode($ts, TextSearch_e_reg_expression);
echo implode(' ', run_all($ts)), "\n";
textsearch_setmode($ts, 4294967297);
echo textsearch_getmode($ts), ' ';
textsearch_setmode($ts, -1);
echo textsearch_getmode($ts), "\n";
// Before any Begin, and a search whose document is closed.
$fresh = new_textsearch();
echo textsearch_getcurrentpage($fresh), ' ', implode(' ', run_all($fresh)), "\n";
$other = text_doc(array(text_search_page()));
textsearch_begin($fresh, $other, 'cat', 0);
pdfdoc_close($other);
foreach (array('run' => function () use ($fresh) { textsearch_run($fresh); },
               'current page' => function () use ($fresh) { textsearch_getcurrentpage($fresh); }) as $name => $call) {
    try {
        $call();
        echo "$name: done\n";
    } catch (Exception $e) {
        echo "$name: ", $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
textsearch_destroy($fresh);
textsearch_destroy($fresh);
echo "end\n";
--EXPECT--
literal /cat/ pages 1..1: begun, current page 1
  2:1[cat] 2:1[CAT] 2:1[Cat] 2:1[cat] 2:1[cat] 2:1[cat] 2:1[cat] 2:1[cat] 2:1[cat] 0:1 0:1
case /cat/ pages 1..1: begun, current page 1
  2:1[cat] 2:1[cat] 2:1[cat] 2:1[cat] 2:1[cat] 2:1[cat] 2:1[cat] 0:1 0:1
word /cat/ pages 1..1: begun, current page 1
  2:1[cat] 2:1[CAT] 2:1[Cat] 2:1[cat] 0:1 0:1
word case /cat/ pages 1..1: begun, current page 1
  2:1[cat] 2:1[cat] 0:1 0:1
word case /Cat/ pages 1..1: begun, current page 1
  2:1[Cat] 0:1 0:1
literal /cat./ pages 1..1: begun, current page 1
  0:1 0:1
re /cat./ pages 1..1: begun, current page 1
  2:1[cat ] 2:1[CAT ] 2:1[Cat ] 2:1[cate] 2:1[cats] 2:1[cat_] 2:1[cat2] 2:1[cat-] 2:1[cate] 0:1 0:1
re word /c[a-z]t\b/ pages 1..1: begun, current page 1
  2:1[cat] 2:1[CAT] 2:1[Cat] 2:1[cat] 0:1 0:1
re case /\bc\w+/ pages 1..1: begun, current page 1
  2:1[cat] 2:1[cats] 2:1[cat_1] 2:1[cat2] 2:1[cat] 2:1[category] 0:1 0:1
literal /category/ pages 1..1: begun, current page 1
  2:1[category] 0:1 0:1
literal /cate-/ pages 1..1: begun, current page 1
  0:1 0:1
literal /mat; CAT/ pages 1..1: begun, current page 1
  2:1[mat; CAT] 0:1 0:1
stop /cat/ pages -1..-1: begun, current page 1
  2:1[cat] 2:1[CAT] 2:1[Cat] 2:1[cat] 2:1[cat] 2:1[cat] 2:1[cat] 2:1[cat] 2:1[cat] 1:1 1:2 2:3[cat] 2:3[CAT] 2:3[Cat] 2:3[cat] 2:3[cat] 2:3[cat] 2:3[cat] 2:3[cat] 2:3[cat] 1:3 0:3 0:3
word stop /cat/ pages 2..3: begun, current page 2
  1:2 2:3[cat] 2:3[CAT] 2:3[Cat] 2:3[cat] 1:3 0:3 0:3
word stop up /cat/ pages 1..3: begun, current page 3
  2:3[cat] 2:3[Cat] 2:3[CAT] 2:3[cat] 1:3 1:2 2:1[cat] 2:1[Cat] 2:1[CAT] 2:1[cat] 1:1 0:1 0:1
stop /words/ pages 2..-1: begun, current page 2
  2:2[words] 2:2[words] 2:2[words] 2:2[words] 1:2 2:3[words] 1:3 0:3 0:3
re /x?/ pages 1..1: begun, current page 1
  0:1 0:1
re /(?=cat)/ pages 1..1: begun, current page 1
  0:1 0:1
literal /Dehyphenation/ pages -1..-1: begun, current page 1
  2:2[dehyphenation] 0:3 0:3
literal // pages -1..-1: refused, current page 1
  0:1 0:1
re /(unclosed/ pages -1..-1: refused, current page 1
  0:1 0:1
literal /cat/ pages 0..-1: refused, current page 0
  0:0 0:0
literal /cat/ pages 4..4: refused, current page 4
  0:4 0:4
literal /cat/ pages 3..2: refused, current page 3
  0:3 0:3
literal /cat/ pages -2..-1: refused, current page -2
  0:-2 0:-2
-- ambient strings
2:1[cat]{The cat sat on the mat; CAT and Cat too.}
2:1[CAT]{The cat sat on the mat; CAT and Cat too.}
2:1[Cat]{The cat sat on the mat; CAT and Cat too.}
2:1[cat]{Concatenate the cats, cat_1 and cat2 but cat-like is fine.}
2:1[cat]{Concatenate the cats, cat_1 and cat2 but cat-like is fine.}
2:1[cat]{Concatenate the cats, cat_1 and cat2 but cat-like is fine.}
2:1[cat]{Concatenate the cats, cat_1 and cat2 but cat-like is fine.}
2:1[cat]{Concatenate the cats, cat_1 and cat2 but cat-like is fine.}
2:1[cat]{A line that breaks a long cate}
2:1[gory]{gory of words over two lines.}
0:1
0:1
2:1[long cate]{A line that breaks a long cate}
0:1
0:1
-- up is down reversed
/cat/ 0: 18 matches, reversed equal
/c\w+/ 1: 28 matches, reversed equal
/the/ 4: 9 matches, reversed equal
/e/ 2: 56 matches, reversed equal
/cat/ 16: 18 matches, reversed equal
-- highlights: positions in the search text, quads over the matches
[cat] page 1 at 4+3 same text; 1 quads: 96.01 717.38 112.02 728.75; covering cat
[sat on] page 1 at 8+6 same text; 1 quads: 115.36 717.38 148.04 728.75; covering sat on
[CAT] page 1 at 24+3 same text; 1 quads: 198.07 717.38 222.07 728.75; covering CAT
[Cat] page 1 at 32+3 same text; 1 quads: 248.76 717.38 267.43 728.75; covering Cat
[catenate] page 1 at 44+8 same text; 1 quads: 94.01 697.38 140.04 708.75; covering 
[cats] page 1 at 57+4 same text; 1 quads: 163.39 697.38 185.40 708.75; covering 
[cat_1] page 1 at 63+5 same text; 1 quads: 192.07 697.38 221.42 708.75; covering cat_1
[cat2] page 1 at 73+4 same text; 1 quads: 248.11 697.38 270.79 708.75; covering cat2
[cat] page 1 at 82+3 same text; 1 quads: 294.14 697.38 310.15 708.75; covering 
[category] page 1 at 126+8 same text; 2 quads: 204.07 677.38 226.75 688.75 | 72.00 663.38 95.34 674.75; covering gory
-- SetPattern and SetMode during a search
cat bool(true)
2:1[the] 2:1[the] 0:1 0:1
6: 2:1[cat] 0:1 0:1
bool(true)
0:1 0:1
1 4294967295
-1 0:-1 0:-1
run: -3 QVX_TextSearchRun: the search's document is closed
current page: -3 QVX_TextSearchGetCurrentPage: the search's document is closed
end
