--TEST--
signature handlers: a script method that throws fails the signing with the core's error, after the script's exception; no signature is made
--DESCRIPTION--
The module sees a script method's exception as PHP 5.6 shows it, in the
engine's pending exception right after the call; under the PHP host an
engine exception stands for the PHP one, which goes on as the previous of
what the module throws.
--INI--
velmora_host.test=1
--FILE--
<?php
class Signer {
    public static $throw_in = '';
    public static $log = array();
    public $_cPtr;
    function __construct() { $this->_cPtr = new_signaturehandler($this); }
    private function note($call) {
        self::$log[] = $call;
        if (self::$throw_in === $call) throw new Exception("$call failed", 7);
    }
    function GetName() { $this->note('GetName'); return 'Signer'; }
    function AppendData($data) { $this->note('AppendData'); }
    function Reset() { $this->note('Reset'); return true; }
    function CreateSignature() { $this->note('CreateSignature'); return 'sig'; }
    function c_Clone() { return new Signer(); }
}
function sign($doc, $id, $runs) {
    try {
        $made = velmora_test_sign($doc, $id, $runs);
        printf("signed by %s: %s\n", $made['name'], $made['signature']);
    } catch (Exception $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
        for ($p = $e->getPrevious(); $p; $p = $p->getPrevious()) echo '  after ', get_class($p), ' ', $p->getCode(), ': ', $p->getMessage(), "\n";
    } catch (Throwable $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
        for ($p = $e->getPrevious(); $p; $p = $p->getPrevious()) echo '  after ', get_class($p), ' ', $p->getCode(), ': ', $p->getMessage(), "\n";
    }
    echo '  calls: ', implode(', ', Signer::$log), "\n";
    Signer::$log = array();
}
$doc = new_pdfdoc();
$id = pdfdoc_addsignaturehandler($doc, new Signer());
foreach (array('GetName', 'Reset', 'AppendData', 'CreateSignature', '') as $step) {
    Signer::$throw_in = $step;
    sign($doc, $id, array('a', 'b'));
}
// A throwing c_Clone registers nothing.
class Failing_Clone extends Signer {
    function c_Clone() { throw new Exception('no clone', 9); }
}
try {
    var_dump(pdfdoc_addsignaturehandler($doc, new Failing_Clone()));
} catch (Exception $e) {
    echo get_class($e), ' ', $e->getCode(), ': ', $e->getMessage(), "\n";
    for ($p = $e->getPrevious(); $p; $p = $p->getPrevious()) echo '  after ', get_class($p), ' ', $p->getCode(), ': ', $p->getMessage(), "\n";
}
--EXPECT--
Error: QVX_TestSign: the signature handler's get-name failed: the script's GetName threw an exception
  after Exception 7: GetName failed
  calls: GetName
Error: QVX_TestSign: the signature handler's reset failed: the script's Reset threw an exception
  after Exception 7: Reset failed
  calls: GetName, Reset
Error: QVX_TestSign: the signature handler's append-data failed: the script's AppendData threw an exception
  after Exception 7: AppendData failed
  calls: GetName, Reset, AppendData
Error: QVX_TestSign: the signature handler's create-signature failed: the script's CreateSignature threw an exception
  after Exception 7: CreateSignature failed
  calls: GetName, Reset, AppendData, AppendData, CreateSignature
signed by Signer: sig
  calls: GetName, Reset, AppendData, AppendData, CreateSignature
Exception -3: the script's c_Clone threw an exception
  after Exception 9: no clone
