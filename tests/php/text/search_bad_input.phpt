--TEST--
text search, bad input: (a+)+$ over 100,000 a's and a pattern holding back 64 MiB end in the limits' errors; patterns of 100 KiB and invalid ones are refused; a search goes on after an error
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';
// 100 lines of 1,000 a's each.
$p = text_page();
for ($i = 0; $i < 100; $i++)
    $p['content'] .= 'BT /F1 0.5 Tf 1 0 0 1 20 ' . (780 - 7 * $i) . ' Tm (' . str_repeat('a', 1000) . ") Tj ET\n";
$p['fonts']['F1'] = true;
$q = text_page();
text_show($q, 'F1', 12, array(1, 0, 0, 1, 72, 700), 'aaa then more text');
$doc = text_doc(array($p, $q));
$ts = new_textsearch();

function run_once($ts) {
    try {
        $r = textsearch_run($ts);
        $code = searchresult_isfound($r) ? 2 : (searchresult_ispageend($r) ? 1 : 0);
        return "code $code page " . searchresult_getpagenumber($r) . ($code == 2 ? ' [' . strlen(searchresult_getmatch($r)) . ' bytes]' : '');
    } catch (Exception $e) {
        return $e->getCode() . ' ' . $e->getMessage();
    }
}

foreach (array('(a+)+$' => TextSearch_e_reg_expression,
               str_repeat('()', 300) . '(?:(a)| )*$' => TextSearch_e_reg_expression,
               'a{1000}' => TextSearch_e_reg_expression | TextSearch_e_whole_word) as $pattern => $mode) {
    $begun = textsearch_begin($ts, $doc, $pattern, $mode);
    printf("%s: %s; %s; then %s; then %s\n", strlen($pattern) > 20 ? substr($pattern, 0, 8) . '...' . substr($pattern, -12) : $pattern,
        $begun ? 'begun' : 'refused', run_once($ts), run_once($ts), run_once($ts));
}

echo "-- long patterns\n";
foreach (array(30000, 65537, 102400) as $n) {
    printf("%d units literal: %s\n", $n, textsearch_begin($ts, $doc, str_repeat('a', $n), 0) ? 'begun' : 'refused');
    printf("%d units, regular expression: %s\n", $n, textsearch_begin($ts, $doc, str_repeat('b', $n), TextSearch_e_reg_expression) ? 'begun' : 'refused');
}
// Units, not characters, count: 15,000 characters outside the BMP are
// 30,000 units; 32,769 are 65,538.
printf("15000 characters outside the BMP: %s\n", textsearch_begin($ts, $doc, str_repeat("\xf0\x9f\x98\x80", 15000), 0) ? 'begun' : 'refused');
printf("32769 such characters: %s\n", textsearch_begin($ts, $doc, str_repeat("\xf0\x9f\x98\x80", 32769), 0) ? 'begun' : 'refused');
// Within 65,536 units but more than PCRE2 compiles (its compiled patterns
// hold 65,535 units): refused as invalid.
printf("65536 units: %s\n", textsearch_begin($ts, $doc, str_repeat('a', 65536), 0) ? 'begun' : 'refused');

echo "-- invalid patterns\n";
foreach (array('(', ')', '[a', 'a{2,1}', '\\', '(?<', '*a', 'a**', '\\C', '(?P<n>a)(?P<n>b)', '\\k<none>', '(?<=a+)b', '') as $pattern) {
    $begun = textsearch_begin($ts, $doc, $pattern, TextSearch_e_reg_expression);
    printf("%-18s %s, %s\n", "/$pattern/", $begun ? 'begun' : 'refused', run_once($ts));
}
// Text that is not valid UTF-8 reads as U+FFFD: a pattern still.
var_dump(textsearch_begin($ts, $doc, "\xff\xfe", 0), run_once($ts));
// A pattern made invalid by SetPattern ends the run; a valid one later goes on.
textsearch_begin($ts, $doc, 'more', TextSearch_e_reg_expression);
var_dump(textsearch_setpattern($ts, '('));
echo run_once($ts), "\n";
var_dump(textsearch_setpattern($ts, 'then'));
echo run_once($ts), "\n", run_once($ts), "\n";
--EXPECT--
(a+)+$: begun; -3 QVX_TextSearchRun: on page 1 the pattern passed the limit of 10,000,000 match steps; then code 0 page 2; then code 0 page 2
()()()()...)(?:(a)| )*$: begun; -3 QVX_TextSearchRun: on page 1 the pattern passed the limit of 64 MiB of backtracking memory; then code 0 page 2; then code 0 page 2
a{1000}: begun; code 2 page 1 [1000 bytes]; then code 2 page 1 [1000 bytes]; then code 2 page 1 [1000 bytes]
-- long patterns
30000 units literal: begun
30000 units, regular expression: begun
65537 units literal: refused
65537 units, regular expression: refused
102400 units literal: refused
102400 units, regular expression: refused
15000 characters outside the BMP: begun
32769 such characters: refused
65536 units: refused
-- invalid patterns
/(/                refused, code 0 page 1
/)/                refused, code 0 page 1
/[a/               refused, code 0 page 1
/a{2,1}/           refused, code 0 page 1
/\/                refused, code 0 page 1
/(?</              refused, code 0 page 1
/*a/               refused, code 0 page 1
/a**/              refused, code 0 page 1
/\C/               refused, code 0 page 1
/(?P<n>a)(?P<n>b)/ refused, code 0 page 1
/\k<none>/         refused, code 0 page 1
/(?<=a+)b/         refused, code 0 page 1
//                 refused, code 0 page 1
bool(true)
string(13) "code 0 page 2"
bool(false)
code 0 page 1
bool(true)
code 2 page 2 [4 bytes]
code 0 page 2
