--TEST--
filled selections: page, quadrilaterals, Unicode and HTML read back, copies independent, refill, refused fills
--INI--
velmora_host.test=1
--FILE--
<?php
function point($p) { return sprintf('(%g, %g)', qvx_point_x_get($p), qvx_point_y_get($p)); }
function quads($selection) {
    $v = selection_getquads($selection);
    $out = [];
    for ($i = 0; $i < vectorquadpoint_size($v); $i++) {
        $q = vectorquadpoint_get($v, $i);
        $out[] = implode(' ', [point(quadpoint_p1_get($q)), point(quadpoint_p2_get($q)),
                               point(quadpoint_p3_get($q)), point(quadpoint_p4_get($q))]);
    }
    return $out;
}
function show($selection) {
    printf("page %d, %d quads, unicode %s, html %s\n", selection_getpagenum($selection),
           vectorquadpoint_size(selection_getquads($selection)),
           bin2hex(selection_getasunicode($selection)), var_export(selection_getashtml($selection), true));
    foreach (quads($selection) as $i => $q) echo "  $i: $q\n";
}

echo "-- null with no live selection is the core's refusal\n";
try {
    velmora_test_selection_fill(null, 1, [], "x");
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}

echo "-- contents as filled\n";
$two = [[1, 2, 3, 4, 5, 6, 7, 8], [-0.5, 1e10, 2.25, -3, 0, 0, 9.75, 100]];
$cases = [
    'two quads, text, HTML' => [3, $two, "Hello", "<p>Hello</p>"],
    'keys ignored, order kept' => [1, ['b' => [8, 7, 6, 5, 4, 3, 2, 1]], "k", null],
    'multibyte text, zero byte kept' => [12, [], "a\xc3\xa9\0\xe2\x82\xac\xf0\x9f\x98\x80", ""],
    'no HTML, empty text' => [0, [], "", null],
    'negative page' => [-2147483648, [], "x", "h"],
];
$s = new_selection();
foreach ($cases as $label => list($page, $q, $unicode, $html)) {
    echo "$label: ";
    velmora_test_selection_fill($s, $page, $q, $unicode, $html);
    show($s);
}

echo "-- a quadrilateral vector is a copy: a refill leaves it as it was\n";
velmora_test_selection_fill($s, 5, $two, "first");
$old = selection_getquads($s);
velmora_test_selection_fill($s, 6, [[9, 9, 9, 9, 9, 9, 9, 9]], "second");
var_dump(vectorquadpoint_size($old), point(quadpoint_p4_get(vectorquadpoint_get($old, 1))));
show($s);

echo "-- copies are independent both ways\n";
velmora_test_selection_fill($s, 4, $two, "orig\xc3\xa9", "<i>o</i>");
$copy = new_selection($s);
show($copy);
velmora_test_selection_fill($s, 8, [], "changed");
show($copy);
velmora_test_selection_fill($copy, 9, [[0, 1, 0, 1, 0, 1, 0, 1]], "copy", "c");
show($s);
$s = null;
show($copy);
echo "-- a copy of a copy\n";
$third = new_selection($copy);
$copy = null;
show($third);

echo "-- null fills the selection made last\n";
$a = new_selection();
$b = new_selection();
velmora_test_selection_fill(null, 77, [], "newest");
printf("a: %d, b: %d %s\n", selection_getpagenum($a), selection_getpagenum($b), selection_getasunicode($b));

echo "-- a hook's selection can be filled while the hook runs, not after\n";
class Hooks {
    function FindTextHandler($found, $selection) {
        velmora_test_selection_fill($selection->_cPtr, 21, [[1, 1, 2, 1, 2, 2, 1, 2]], "in hook");
        echo "in hook: ";
        show($selection);
        $GLOBALS['kept'] = $selection;
    }
}
class Selection {}
callback_staticfindtexthandler(true, $a, new_callback(new Hooks));
echo "the given selection: ";
show($a);
try {
    velmora_test_selection_fill($kept->_cPtr, 1, [], "late");
} catch (Error $e) {
    echo get_class($e), ": ", $e->getMessage(), "\n";
}

echo "-- refused fills change nothing\n";
velmora_test_selection_fill($b, 2, $two, "kept", "<b>kept</b>");
$refused = [
    'another module type' => function () { return velmora_test_selection_fill(new_callback(null), 1, [], "x"); },
    'another extension\'s resource' => function () { return velmora_test_selection_fill(fopen('php://memory', 'r'), 1, [], "x"); },
    'seven numbers' => function () use ($b) { return velmora_test_selection_fill($b, 1, [[1, 2, 3, 4, 5, 6, 7]], "x"); },
    'nine numbers' => function () use ($b) { return velmora_test_selection_fill($b, 1, [[1, 2, 3, 4, 5, 6, 7, 8, 9]], "x"); },
    'a quad that is no array' => function () use ($b) { return velmora_test_selection_fill($b, 1, [1, 2, 3, 4, 5, 6, 7, 8], "x"); },
    'a numeric string' => function () use ($b) { return velmora_test_selection_fill($b, 1, [[1, 2, 3, 4, 5, 6, 7, "8"]], "x"); },
    'null inside a quad' => function () use ($b, $two) { return velmora_test_selection_fill($b, 1, [$two[0], [1, 2, 3, 4, 5, 6, 7, null]], "x"); },
    'page above 32 bits' => function () use ($b) { return velmora_test_selection_fill($b, 2147483648, [], "x"); },
    'zero byte in HTML' => function () use ($b) { return velmora_test_selection_fill($b, 1, [], "x", "<b>\0</b>"); },
    'a selection object' => function () { return velmora_test_selection_fill(new Selection, 1, [], "x"); },
];
foreach ($refused as $label => $call) {
    try {
        $call();
        echo "$label: accepted\n";
    } catch (Exception $e) {
        echo "$label: ", get_class($e), ": ", $e->getMessage(), "\n";
    } catch (Throwable $e) {
        echo "$label: ", get_class($e), ": ", $e->getMessage(), "\n";
    }
}
show($b);
--EXPECT--
-- null with no live selection is the core's refusal
QVX_TestSelectionFill: null selection
-- contents as filled
two quads, text, HTML: page 3, 2 quads, unicode 48656c6c6f, html '<p>Hello</p>'
  0: (1, 2) (3, 4) (5, 6) (7, 8)
  1: (-0.5, 1.0e+10) (2.25, -3) (0, 0) (9.75, 100)
keys ignored, order kept: page 1, 1 quads, unicode 6b, html NULL
  0: (8, 7) (6, 5) (4, 3) (2, 1)
multibyte text, zero byte kept: page 12, 0 quads, unicode 61c3a900e282acf09f9880, html ''
no HTML, empty text: page 0, 0 quads, unicode , html NULL
negative page: page -2147483648, 0 quads, unicode 78, html 'h'
-- a quadrilateral vector is a copy: a refill leaves it as it was
int(2)
string(11) "(9.75, 100)"
page 6, 1 quads, unicode 7365636f6e64, html NULL
  0: (9, 9) (9, 9) (9, 9) (9, 9)
-- copies are independent both ways
page 4, 2 quads, unicode 6f726967c3a9, html '<i>o</i>'
  0: (1, 2) (3, 4) (5, 6) (7, 8)
  1: (-0.5, 1.0e+10) (2.25, -3) (0, 0) (9.75, 100)
page 4, 2 quads, unicode 6f726967c3a9, html '<i>o</i>'
  0: (1, 2) (3, 4) (5, 6) (7, 8)
  1: (-0.5, 1.0e+10) (2.25, -3) (0, 0) (9.75, 100)
page 8, 0 quads, unicode 6368616e676564, html NULL
page 9, 1 quads, unicode 636f7079, html 'c'
  0: (0, 1) (0, 1) (0, 1) (0, 1)
-- a copy of a copy
page 9, 1 quads, unicode 636f7079, html 'c'
  0: (0, 1) (0, 1) (0, 1) (0, 1)
-- null fills the selection made last
a: 0, b: 77 newest
-- a hook's selection can be filled while the hook runs, not after
in hook: page 21, 1 quads, unicode 696e20686f6f6b, html NULL
  0: (1, 1) (2, 1) (2, 2) (1, 2)
the given selection: page 0, 0 quads, unicode , html NULL
Error: the selection's object is gone
-- refused fills change nothing
another module type: Error: the selection is no live _p_korvane__PDF__Selection resource
another extension's resource: Error: the selection is no live _p_korvane__PDF__Selection resource
seven numbers: ValueError: velmora_test_selection_fill(): Argument #3 ($quads) must contain only arrays of eight numbers, one of 7 given
nine numbers: ValueError: velmora_test_selection_fill(): Argument #3 ($quads) must contain only arrays of eight numbers, one of 9 given
a quad that is no array: TypeError: velmora_test_selection_fill(): Argument #3 ($quads) must contain only arrays, int given
a numeric string: TypeError: velmora_test_selection_fill(): Argument #3 ($quads) must contain only integers and floats, string given
null inside a quad: TypeError: velmora_test_selection_fill(): Argument #3 ($quads) must contain only integers and floats, null given
page above 32 bits: ValueError: velmora_test_selection_fill(): Argument #2 ($page) must be between -2147483648 and 2147483647
zero byte in HTML: ValueError: velmora_test_selection_fill(): Argument #5 ($html) must not contain any null bytes
a selection object: TypeError: velmora_test_selection_fill(): Argument #1 ($selection) must be of type resource or null, Selection given
page 2, 2 quads, unicode 6b657074, html '<b>kept</b>'
  0: (1, 2) (3, 4) (5, 6) (7, 8)
  1: (-0.5, 1.0e+10) (2.25, -3) (0, 0) (9.75, 100)
