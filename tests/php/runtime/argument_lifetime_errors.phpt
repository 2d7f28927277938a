--TEST--
an object argument that script code drops, or whose storage it frees, while another argument converts fails as it would have before the call
--FILE--
<?php
// Each case ends its script with a fatal error, so each runs on its own. The
// script code that runs in the middle of a conversion: a __toString, the
// error handler of the conversion's notice, or the destructor of an object
// that the conversion destroys.
$prelude = '
$drop = null;
$mode = null;
function drop($who) {
    global $drop, $mode;
    if ($mode !== $who || !$drop) return;
    $f = $drop;
    $drop = null;
    $f();
}
class Evil { function __toString() { drop("__toString"); return "Key"; } }
class Dropper { function __destruct() { drop("destructor"); } }
set_error_handler(function () { drop("error handler"); return true; });
function trigger($kind, $text) {
    global $mode;
    $mode = $kind;
    if ($kind === "__toString") return new Evil;
    if ($kind === "error handler") return $text ? array(1) : new stdClass;
    return array(new Dropper);
}
';
$targets = array(
    // A later object argument, dropped before it converts: gone at once.
    'obj_putmatrix' => array(true, '
        $set = new_objset();
        $d = objset_createdict($set);
        $m = new stdClass;
        $m->_cPtr = new_matrix2d();
        $drop = function () use ($m) { $m->_cPtr = null; };
        obj_putmatrix($d, trigger($kind, true), $m);'),
    // A borrowed element whose storage goes: it no longer converts.
    'qvx_point_x_set' => array(false, '
        $v = new_vectorquadpoint(1);
        $p = quadpoint_p1_get(vectorquadpoint_get($v, 0));
        $drop = function () use ($v) {
            vectorquadpoint_clear($v);
            vectorquadpoint_reserve($v, 1000);
            vectorquadpoint_push($v, new_quadpoint());
        };
        qvx_point_x_set($p, trigger($kind, false));'),
    'obj_putname' => array(true, '
        $set = new_objset();
        $v = new_vectorobj();
        vectorobj_push($v, objset_createdict($set));
        $element = vectorobj_get($v, 0);
        $drop = function () use ($v) { vectorobj_clear($v); vectorobj_reserve($v, 1000); };
        obj_putname($element, trigger($kind, true), "value");'),
);
foreach ($targets as $name => $target) {
    list($text, $code) = $target;
    foreach (array('__toString', 'error handler', 'destructor') as $kind) {
        if ($kind === '__toString' && !$text) continue;
        $script = $prelude . '$kind = ' . var_export($kind, true) . ';' . $code . ' echo "not reached\n";';
        $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($script) . ' 2>&1');
        $message = preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m) ? $m[1] : trim($out);
        printf("%s with a %s: %s\n", $name, $kind, $message);
    }
}
--EXPECT--
obj_putmatrix with a __toString: Type error in argument 3 of Obj_PutMatrix. Expected SWIGTYPE_p_korvane__Common__Matrix2D
obj_putmatrix with a error handler: Type error in argument 3 of Obj_PutMatrix. Expected SWIGTYPE_p_korvane__Common__Matrix2D
obj_putmatrix with a destructor: Type error in argument 3 of Obj_PutMatrix. Expected SWIGTYPE_p_korvane__Common__Matrix2D
qvx_point_x_set with a error handler: Type error in argument 1 of QVX_point_x_set. Expected SWIGTYPE_p_QVX_point
qvx_point_x_set with a destructor: Type error in argument 1 of QVX_point_x_set. Expected SWIGTYPE_p_QVX_point
obj_putname with a __toString: Type error in argument 1 of Obj_PutName. Expected SWIGTYPE_p_korvane__SDF__Obj
obj_putname with a error handler: Type error in argument 1 of Obj_PutName. Expected SWIGTYPE_p_korvane__SDF__Obj
obj_putname with a destructor: Type error in argument 1 of Obj_PutName. Expected SWIGTYPE_p_korvane__SDF__Obj
