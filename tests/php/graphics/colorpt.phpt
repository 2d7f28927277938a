--TEST--
colour values: constructors, components by position and index, copies, the raw structure and a second owner
--FILE--
<?php
function show($c, $n = 4) {
    $out = array();
    for ($i = 0; $i < $n; $i++) {
        try {
            $out[] = colorpt_get($c, $i);
        } catch (Exception $e) {
            $out[] = 'error';
        }
    }
    return implode(' ', $out);
}
function attempt($f) {
    try {
        $r = $f();
        return $r === null ? 'ok' : $r;
    } catch (Exception $e) {
        return $e->getMessage() . ' (code ' . $e->getCode() . ')';
    }
}
$cases = array(
    'no argument' => function () { return show(new_colorpt()); },
    'one float' => function () { return show(new_colorpt(0.5)); },
    'two floats' => function () { return show(new_colorpt(0.1, 0.2)); },
    'four floats' => function () { return show(new_colorpt(0.1, 0.2, 0.3, 0.4)); },
    'set by index' => function () { $c = new_colorpt(); colorpt_set($c, 2, 0.5); return show($c); },
    'set two floats' => function () { $c = new_colorpt(); colorpt_set($c, 2.0, 0.5); return show($c); },
    'set nothing' => function () { $c = new_colorpt(0.3, 0.3, 0.3, 0.3); colorpt_set($c); return show($c); },
    'index as a string' => function () { $c = new_colorpt(0.1, 0.2, 0.3); return colorpt_get($c, "2"); },
    'index 2^32 + 1' => function () { $c = new_colorpt(0.1, 0.2); return colorpt_get($c, 4294967297); },
    'index 4 of four' => function () { return colorpt_get(new_colorpt(), 4); },
    'negative index' => function () { $c = new_colorpt(); colorpt_set($c, -1, 1.0); },
    'a copy keeps its components' => function () {
        $c = new_colorpt(0.25); $d = new_colorpt($c); colorpt_set($c, 0.75); return show($d, 1) . ' / ' . show($c, 1);
    },
    'six components' => function () {
        $c = new_colorpt(0.1, 0.2); colorpt_setcolorantnum($c, 6); colorpt_set($c, 5, 0.6); return show($c, 7);
    },
    'six then two' => function () {
        $c = new_colorpt(0.1, 0.2, 0.3, 0.4); colorpt_setcolorantnum($c, 6); colorpt_setcolorantnum($c, 2); return show($c);
    },
    'a copy of six' => function () {
        $c = new_colorpt(0.1); colorpt_setcolorantnum($c, 6); colorpt_set($c, 5, 0.6);
        $d = new_colorpt($c); colorpt_destroy($c); return show($d, 6);
    },
    'count 0' => function () { colorpt_setcolorantnum(new_colorpt(), 0); },
    'count 33' => function () { colorpt_setcolorantnum(new_colorpt(), 33); },
    'destroy twice' => function () { $c = new_colorpt(); colorpt_setcolorantnum($c, 8); colorpt_destroy($c); colorpt_destroy($c); return show($c, 1); },
    'own structure back' => function () {
        $c = new_colorpt(0.1, 0.2, 0.3, 0.4); colorpt_m_c_set($c, colorpt_m_c_get($c)); return show($c);
    },
    'raw structure type' => function () {
        $m = colorpt_m_c_get(new_colorpt()); return get_resource_type($m) . ' owned ' . swig_VelmoraPHP_get_newobject($m);
    },
    'second owner: use after the first released' => function () {
        $c = new_colorpt(); colorpt_setcolorantnum($c, 5);
        $d = new_colorpt(); colorpt_m_c_set($d, colorpt_m_c_get($c));
        colorpt_destroy($c);
        return attempt(function () use ($d) { return colorpt_get($d, 0); });
    },
    'second owner: released twice' => function () {
        $c = new_colorpt(); colorpt_setcolorantnum($c, 5);
        $d = new_colorpt(); colorpt_m_c_set($d, colorpt_m_c_get($c));
        colorpt_destroy($c);
        $r = attempt(function () use ($d) { colorpt_destroy($d); });
        unset($d);  // the destructor's release fails quietly
        return $r;
    },
);
foreach ($cases as $what => $f) echo "$what: ", attempt($f), "\n";
echo get_resource_type(new_colorpt()), "\n";
--EXPECT--
no argument: 0 0 0 0
one float: 0.5 0 0 0
two floats: 0.1 0.2 0 0
four floats: 0.1 0.2 0.3 0.4
set by index: 0 0 0.5 0
set two floats: 2 0.5 0 0
set nothing: 0 0 0 0
index as a string: 0.3
index 2^32 + 1: 0.2
index 4 of four: QVX_ColorPtGet: index 4 is outside the value's 4 components (code -3)
negative index: QVX_ColorPtSetByIndex: index -1 is outside the value's 4 components (code -3)
a copy keeps its components: 0.25 / 0.75
six components: 0.1 0.2 0 0 0 0.6 error
six then two: 0.1 0.2 0 0
a copy of six: 0.1 0 0 0 0 0.6
count 0: QVX_ColorPtSetColorantNum: component count 0 is outside 1 to 32 (code -3)
count 33: QVX_ColorPtSetColorantNum: component count 33 is outside 1 to 32 (code -3)
destroy twice: 0
own structure back: 0.1 0.2 0.3 0.4
raw structure type: _p_QVX_ColorPt owned 1
second owner: use after the first released: QVX_ColorPtGet: the colour value's storage is gone (released through another value holding it) (code -3)
second owner: released twice: QVX_ColorPtDestroy: the colour value's storage is gone (released through another value holding it) (code -3)
_p_korvane__PDF__ColorPt
