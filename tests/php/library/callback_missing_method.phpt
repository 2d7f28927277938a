--TEST--
a director calling a method its object lacks: the engine's warning, and the call returns normally
--XFAIL_PHP56--
PHP 5.6 fails silently where the script object lacks the method; the host warns first
--FILE--
<?php
class Quiet {
    function ErrorReportProc($m) {}
}
$quiet = new_callback(new Quiet);
var_dump(callback_staticrenderfinisheventproc($quiet, true));
echo "after the call\n";
--EXPECTF--
Warning: Invalid callback Quiet::RenderFinishEventProc, class 'Quiet' does not have a method 'RenderFinishEventProc' in %s on line %d
NULL
after the call
